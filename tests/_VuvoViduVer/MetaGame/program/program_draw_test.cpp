/*
 * Runs program::draw against recorders and checks what it asks for and in which order. The shell
 * links note their calls by name, test screens add their own drawing to the same list, and a
 * recording backend keeps the graphics commands, so call order and line vertices can both be
 * compared. Menus, configuration and links are global, so the fixture sets them up in its
 * constructor and clears them in its destructor.
 */
#include "_VuvoViduVer/MetaGame/program/program_draw.h"

#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/fps_counter.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "schema/configuration.h"
#include "support/recording_shell_links.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A screen that notes its drawing among the links' calls.
class NotingScreen final : public program::GameScreen {
public:
    NotingScreen(RecordingShellLinks& links, std::string name) : _links(links), _name(std::move(name)) {}
    void draw() override { _links.calls.push_back({"draw " + _name, 0}); }

private:
    RecordingShellLinks& _links;
    std::string _name;
};

struct DrawFixture : testing::Test {
    RecordingShellLinks& links = RecordingShellLinks::install();
    fna::RecordingBackend* backend = new fna::RecordingBackend();

    DrawFixture()
    {
        // The device owns the backend from here on; the plain pointer stays for reading the
        // recorded commands.
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
        global_content::init();
        program::config = std::make_shared<Configuration>();
        program::mainMenu.remove_all_screens();
        program::pauseMenu.remove_all_screens();
    }
    ~DrawFixture() override
    {
        // The screens go before the links are replaced, because a NotingScreen holds a reference
        // to them.
        program::mainMenu.remove_all_screens();
        program::pauseMenu.remove_all_screens();
        program::install_shell_links(std::make_unique<program::ShellLinks>());
        program::config = nullptr;
    }

    // The pointers lead into the backend's own command list, so use them before drawing again.
    std::vector<const fna::RecordedCommand*> line_strips() const
    {
        std::vector<const fna::RecordedCommand*> found;
        for (const auto& command : backend->commands())
            if (command.kind == fna::RecordedCommand::Kind::draw && command.primitiveType == fna::PrimitiveType::LineStrip)
                found.push_back(&command);
        return found;
    }
    std::vector<fna::VertexPositionColor> vertices_of(const fna::RecordedCommand& command) const
    {
        const auto vertices = backend->vertices_of<fna::VertexPositionColor>(command);
        return {vertices.begin(), vertices.end()};
    }
};

}  // namespace

TEST_F(DrawFixture, OutsideAGameTheMenusDrawOverTheirBackgroundThenTheOverlays)
{
    auto titled = std::make_shared<NotingScreen>(links, "title");
    titled->mainMenuBackground = program::MainMenuBackgroundEnum::title;
    program::mainMenu.add_screen(titled);
    program::draw(0.016f);
    EXPECT_EQ(links.names(), (std::vector<std::string>{"setup_main_render_target", "draw_main_menu_background", "draw title",
                                                       "clear_current_game_state", "drop_loading_overlay",
                                                       "draw_main_render_target_on_back_buffer"}));
    ASSERT_FALSE(backend->commands().empty());
    EXPECT_EQ(backend->commands()[0].kind, fna::RecordedCommand::Kind::clear);

    links.calls.clear();
    // Without a background the call for it drops out of the list, and the lobby refresh adds the
    // connecting overlay after the loading one, before the picture goes to the back buffer.
    titled->mainMenuBackground = program::MainMenuBackgroundEnum::none;
    links.refreshingLobbyList = true;
    program::draw(0.016f);
    EXPECT_EQ(links.names(), (std::vector<std::string>{"setup_main_render_target", "draw title", "clear_current_game_state",
                                                       "drop_loading_overlay", "draw_connecting_overlay",
                                                       "draw_main_render_target_on_back_buffer"}));
}

TEST_F(DrawFixture, WhilePausedTheGameStandsStillUnderThePauseStackAndNoInfoBox)
{
    links.inGameplay = true;
    links.online = true;
    links.remoteSlots = {{"Ann", true, 0}};
    // A screen on the pause stack is what pauses the game: the second number given to
    // draw_gameplay turns 0 while the first keeps the frame's 0.5 s, and Ann's info box is held
    // back. With the stack empty both come back.
    program::pauseMenu.add_screen(std::make_shared<NotingScreen>(links, "pause"));
    program::draw(0.5f);
    EXPECT_EQ(links.names(), (std::vector<std::string>{"draw_gameplay 0.500000 0.000000", "draw pause", "clear_current_game_state",
                                                       "drop_loading_overlay", "draw_main_render_target_on_back_buffer"}));

    links.calls.clear();
    program::pauseMenu.remove_all_screens();
    program::draw(0.5f);
    EXPECT_EQ(links.names()[0], "draw_gameplay 0.500000 0.500000");
    EXPECT_EQ(links.names()[1], "draw_info_box ONLINE_PLAYER_PAUSED Ann");
}

TEST_F(DrawFixture, TheFrameRateLineRunsOverTheRingOldestFirstInItsColours)
{
    program::config->showFrameRate = true;
    links.graphArea = Rect_s(960, 540, 480, 270);  // the bottom right quarter of the screen
    FpsCounter& counter = utils::fpsCounter;
    // A slot holds its own index as its rate, so a vertex's colour and height tell which slot it
    // came from. The root at 10 makes slot 10 the oldest; vertex n reads slot 10 + n, wrapping
    // after 63.
    for (int32_t i = 0; i < FpsCounter::lastValueCount; ++i) counter.lastValueArray[i] = static_cast<float>(i);
    counter.lastValueArray[10] = 60.0f;
    counter.lastValueRoot = 10;
    program::draw(0.016f);

    const auto strips = line_strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0]->primitiveCount, 63);
    const auto vertices = vertices_of(*strips[0]);
    // Oldest first: slot 10 (60 fps, green, at the area's top) on its left edge;
    // the area spans x 0 to 0.5 and y -0.5 to 0 in device coordinates.
    EXPECT_EQ(vertices[0].Position, (fna::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(vertices[0].Color, fna::Color(Color_s::green));
    EXPECT_EQ(vertices[1].Color, fna::Color(Color_s::red));     // 11 fps
    EXPECT_EQ(vertices[10].Color, fna::Color(Color_s::yellow));  // 20 fps
    // The step is the width divided by 64 values, not by 63 gaps: 32 / 64 x 0.5 = 0.25, and vertex
    // 54 is at 54 / 64 x 0.5 = 0.421875. Its slot is 10 + 54 = 64, which wraps to 0.
    EXPECT_EQ(vertices[32].Position.X, 0.25f);
    EXPECT_EQ(vertices[54].Position, (fna::Vector3{0.421875f, -0.5f, 0.0f}));  // slot 0, 0 fps, on the bottom edge
    const std::vector<std::string> names = links.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "update_frame_rate_gui PING FPS"), names.end());
}

TEST_F(DrawFixture, NetworkGraphsDrawTwelveLinesAndRefreshSlowLabelsEvery31Draws)
{
    program::config->hudShowOnlineStats = true;
    links.inGameplay = true;
    links.online = true;
    links.graphArea = Rect_s(100, 100, 400, 50);
    // The ping of 250 and the final 2 are the same in all 40 frames, so the first and last labels
    // have known texts.
    for (int32_t frame = 0; frame < 40; ++frame)
        links.onlineFrames.push_back({250, 0, frame, 1, frame - 2, frame - 3, 2});
    program::draw(0.016f);
    // Twelve graphs, and the reference lines of the seven short graphs and of the long ping graph.
    EXPECT_EQ(line_strips().size(), 20u);
    ASSERT_EQ(links.labels.size(), 7u);
    EXPECT_EQ(links.labels[0].text, "HUD_NETWORK_PING 250");
    EXPECT_EQ(links.labels[0].color, Color_s(240, 71, 71, 255));  // above 0.8 x 300
    EXPECT_EQ(links.labels[6].text, "HUD_NETWORK_RECEIVED 2");
    EXPECT_EQ(links.labels[6].color, Color_s::cyan);

    // With the draw above this makes 62. Slow labels are looked up at draws 1 and 32 and would be
    // again at 63, so the count of 2 also catches a period that is one too short.
    for (int draw = 1; draw < 62; ++draw) program::draw(0.016f);
    EXPECT_EQ(links.stringLookUps["HUD_NETWORK_PING"], 2);     // draws 1 and 32
    EXPECT_EQ(links.stringLookUps["HUD_NETWORK_MISSED"], 62);  // instant: every draw
}
