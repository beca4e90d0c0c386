/*
 * Sets up the process-wide state the gameplay view draws with, and takes it down again around each
 * test. The constructor installs the record model, backend, content, assets and GUI before it
 * makes the view current. The destructor withdraws the view first and the things it draws with
 * afterwards. Tests then draw through draw_frame and read the recorded commands back, for instance
 * with clears_of.
 */
#include "support/view_fixture.h"

#include "gui/gui_context.h"
#include "persistence/shader_proxy.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "render/com.h"
#include "render/view_links.h"
#include "schema/sprite_drawer_data.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"

namespace {

const std::vector<std::string> hudNodes{
    "go_sprite",   "level_text",   "ping_text",          "tuto_pickup",          "tuto_special",
    "tuto_starmove", "tuto_pickup_legacy", "tuto_starmove_legacy", "star_move_one_button", "star_move_two_buttons",
    "player_continue_counter", "BONUS_INFO", "BONUS_TITLE", "BONUS_TITLE_LEGACY", "BONUS_DESC",
    "PLAYER_WON", "BOSS_WARNING", "THREAT_UP_0", "THREAT_UP_1", "SIM_LEVEL", "WARM_UP_0", "WARM_UP_1"};


// Wraps a bare effect in the proxy type under which the shader assets are cached and later
// dropped.
std::shared_ptr<ShaderProxy> shader_of(std::shared_ptr<fna::Effect> effect)
{
    auto proxy = std::make_shared<ShaderProxy>();
    proxy->effect = std::move(effect);
    return proxy;
}

}  // namespace

ViewFixture::ViewFixture(bool recording)
{
    test_support::install_asset_record_model();
    if (recording) {
        // The device owns the backend; the raw pointer is kept only to read the commands. Without
        // recording it stays null, and commands() must not be called while it is.
        backend = new fna::RecordingBackend();
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
    }
    global_content::init();
    // A menu screen gone with an earlier fixture (a benchmark's) may still be the GUI's current one.
    gui_context::gameScreen = nullptr;
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 1920, 1080));
    // The shipped shaders' layouts: their parameters, techniques and the programs the window runs.
    post = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{0x01, 0x09, 0xFF, 0xFE}, "shader/post");
    stageFade = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{0x01, 0x09, 0xFF, 0xFE}, "shader/stagefade");
    test_support::put_asset("Shader/SpriteDrawer", std::make_shared<SpriteDrawerData>());
    test_support::put_asset("shader/post", shader_of(post));
    test_support::put_asset("shader/stagefade", shader_of(stageFade));
    // The member's own record goes in, so what a test changes through survival is changed in the
    // installed asset.
    test_support::put_asset("SurvivalConfig", survival);
    root.globals->inGameHud.set_Path(String("gui/hud"));
    root.globals->survivalWarning.set_Path(String("gui/survival_warning"));
    root.globals->gameOverInGameGui.set_Path(String("gui/game_over"));
    root.globals->guiStageStartOverlay.set_Path(String("gui/stage_start"));
    auto recordingGui = std::make_unique<RecordingViewGui>();
    recordingGui->nodes = hudNodes;
    // Taken before the move below, which leaves recordingGui empty.
    gui = recordingGui.get();
    install_view_gui(std::move(recordingGui));
    install_view_links(nullptr);
    // The view and the scene are member initialisers, so they were built before this body ran;
    // only making the view current waits until everything is installed.
    com::set_current_view(view.get());
}

ViewFixture::~ViewFixture()
{
    com::set_current_view(nullptr);
    graphics::set_render_target(nullptr);  // the window again, not a target of the view
    // Shut down while the GUI, the links and the assets are still installed; the view object
    // itself goes later, with the members.
    view->shutdown();
    install_view_gui(nullptr);
    install_view_links(nullptr);
    test_support::drop_asset<SpriteDrawerData>("Shader/SpriteDrawer");
    test_support::drop_asset<ShaderProxy>("shader/post");
    test_support::drop_asset<ShaderProxy>("shader/stagefade");
    test_support::drop_asset<SurvivalConfigData>("SurvivalConfig");
    // Replaces the backend this fixture installed, so its recorded commands do not reach the next
    // test. The backend pointer must not be used after this.
    if (backend) graphics::get_Device().set_backend(std::make_unique<fna::RecordingBackend>());
}

void ViewFixture::draw_frame(float dt)
{
    view->draw_frame(scene, dt, dt);
}

// The pointers refer into the backend's own command list, so use them before another frame is
// drawn. A null target selects the clears recorded with no render target set.
std::vector<const fna::RecordedCommand*> ViewFixture::clears_of(const fna::RenderTarget2D* target) const
{
    std::vector<const fna::RecordedCommand*> found;
    for (const fna::RecordedCommand& command : commands())
        if (command.kind == fna::RecordedCommand::Kind::clear && command.state.renderTarget == target) found.push_back(&command);
    return found;
}
