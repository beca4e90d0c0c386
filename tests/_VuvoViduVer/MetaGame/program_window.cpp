#include "program_window.h"

#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"
#include "_VuvoViduVer/MetaGame/program/layer_links.h"
#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/save_folder_steps.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "core/utils_threads.h"
#include "framework/data_folders.h"
#include "framework/graphics_host.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "render/com_to_meta_game.h"
#include "render/game_drawer.h"
#include "schema/configuration.h"
#include "schema/save_game.h"

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <thread>
#include <utility>

namespace program_window {

bool start_program_window(const std::string& dataFolder, bool headless)
{
    utils::set_as_main_thread();
    program::saveGame = std::make_shared<SaveGame>();
    platform::set_data_folder(dataFolder);
    program::install_serializer_delegates();
    program::install_layer_links();
    program::install_game_state_link();
    program::install_replay_recording_link();
    Configuration::init();
    program::create_save_folder_and_files();
    // A window's frames wait for the display; headless ones take no time,
    // so there each start-up frame gives the loading thread a millisecond.
    if (headless) program::startupSleep = [](int32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    else program::startupSleep = [](int32_t) {};
    program::ProgramArguments arguments;
    arguments.safe = true;
    arguments.headless = headless;
    program::initialize(arguments);
    const int32_t frames = headless ? 20000 : 2000;
    for (int32_t frame = 0; frame < frames && program::initStep != program::InitStepEnum::count; ++frame)
        xna::game()->RunOneFrame();
    return program::initStep == program::InitStepEnum::count;
}

bool start_sample_window(const std::string& dataFolder, bool headless)
{
    platform::videoClock = [] { return std::chrono::nanoseconds(0); };
    program::gameSeedSource = [] { return 4242; };
    return start_program_window(dataFolder, headless);
}

Box gold_box(const Picture& picture)
{
    Box box;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const fna::Color& c = picture.at(x, y);
            if (c.R > 200 && c.G > 150 && c.G < 230 && c.B < 100) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    return box;
}

Picture draw_and_read()
{
    // A stage fades in over the frames drawn after its start, and the tests'
    // play ticks without drawing: the frames a player would have seen of the
    // fade are drawn first, so the picture is the stage as it plays.
    constexpr int32_t fadeFramesAtMost = 600;
    const GameDrawer& view = com_to_meta_game::ForFriends_MainGameDrawer();
    // (A pause holds the fade: a player sees it before pausing.) A
    // session's first frame is drawn out of sight, as a player's window
    // draws it at the session's first tick: what it draws is not shown, so
    // the listeners do not hear of it.
    if (program::shell().in_gameplay() && !program::gameplayShown) {
        const auto texts = std::exchange(GuiTextInstance::drawnTextListener, nullptr);
        const auto nodes = std::exchange(GuiNodeInstance::drawnNodeListener, nullptr);
        program::draw(1.0f / 60.0f);
        GuiTextInstance::drawnTextListener = texts;
        GuiNodeInstance::drawnNodeListener = nodes;
    }
    for (int32_t frame = 0; frame < fadeFramesAtMost && program::shell().in_gameplay() &&
                            program::pauseMenu.IsEmpty() && view.startOfSessionTransitionCursor < 1;
         ++frame)
        program::draw(1.0f / 60.0f);
    program::draw(1.0f / 60.0f);
    return read_back_buffer();
}

Picture read_back_buffer()
{
    const fna::PresentationParameters& back = graphics::get_Device().PresentationParameters();
    Picture picture{back.BackBufferWidth, back.BackBufferHeight, {}};
    picture.pixels.resize(static_cast<size_t>(picture.width * picture.height));
    graphics::get_Device().GetBackBufferData(picture.pixels);
    return picture;
}

Difference largest_difference(const Picture& a, const Picture& b)
{
    Difference found;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x) {
            const fna::Color& p = a.at(x, y);
            const fna::Color& q = b.at(x, y);
            const int32_t most = std::max({std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B)});
            if (most > found.most) found = {most, x, y};
        }
    return found;
}

std::pair<int32_t, int32_t> window_point(const GameDrawer& view, Vec3 p)
{
    const fna::Matrix m = view.gameplayPlaneProj * view.viewProj;
    const float x = p.x * m.M11 + p.y * m.M21 + p.z * m.M31 + m.M41;
    const float y = p.x * m.M12 + p.y * m.M22 + p.z * m.M32 + m.M42;
    const float w = p.x * m.M14 + p.y * m.M24 + p.z * m.M34 + m.M44;
    const Rect_s& rect = graphics::currentRenderRect;
    return {static_cast<int32_t>(rect.x + (x / w + 1) / 2 * rect.width),
            static_cast<int32_t>(rect.y + (1 - y / w) / 2 * rect.height)};
}

bool cursor_on(const char* key)
{
    const program::MenuScreen* menu = top_menu();
    return menu && program::cursor_on(*menu, program::option_text(key));
}

}  // namespace program_window
