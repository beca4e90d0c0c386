/*
 * Drives a stack of screens that write their calls into one shared log, and compares that log with
 * the exact order expected for input, GUI updates, drawing, focus and removal. Tests clear the log
 * after the pushes, so that only the step under test is compared. Shell links are installed before
 * a screen is created, and the global content is initialised before anything draws, because the
 * screens draw through its sprite batch. The batching test reads the commands of a recording
 * graphics backend instead of the log, and the last test looks at a bare screen's constructor.
 */
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"

#include "persistence/background_loading.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_context.h"

#include "support/recording_shell_links.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using Log = std::vector<std::string>;

// Writes "name.event" for the calls it overrides and does not call the base versions, so a screen
// whose closing transition ends stays on the stack. The log is held by reference and must outlive
// the screen's use.
class LoggingScreen : public program::GameScreen {
public:
    LoggingScreen(Log& log, std::string name, bool popup = false) : _log(log), _name(std::move(name)) { isPopup = popup; }
    void update_gui() override { _log.push_back(_name + ".gui"); }
    void handle_input() override { _log.push_back(_name + ".input"); }
    void on_transition_out_timer_end() override { _log.push_back(_name + ".transitionEnd"); }
    void on_removed_from_screen_manager() override { _log.push_back(_name + ".removed"); }
    void on_regain_focus() override { _log.push_back(_name + ".focus"); }
    void draw() override
    {
        _log.push_back(_name + ".draw");
        global_content::spriteBatch->Draw(texture(), fna::Rectangle{0, 0, 8, 8}, fna::Color::White());
    }

private:
    static const std::shared_ptr<fna::Texture2D>& texture()
    {
        // Made at the first draw and then shared by all logging screens. A sprite batch has to
        // split its draws where the texture changes, so the single batch expected further down
        // depends on this sharing.
        static const auto white =
            std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
        return white;
    }
    Log& _log;
    std::string _name;
};

// The log is declared before the stack and is therefore destroyed after it, so it is still there
// while the stack lets its screens go. The constructor installs the recording links before a
// screen can be pushed.
struct Stack {
    Stack() { RecordingShellLinks::install(); }
    Log log;
    program::ScreenManager stack;
    std::shared_ptr<LoggingScreen> push(const std::string& name, bool popup = false)
    {
        auto screen = std::make_shared<LoggingScreen>(log, name, popup);
        stack.add_screen(screen);
        return screen;
    }
};

}  // namespace

TEST(ScreenManager, APopupOverAScreenTakesTheInputAndBothAreUpdatedAndDrawn)
{
    Stack s;
    s.push("bottom");
    s.push("screen");
    s.push("popup", true);
    // The topmost screen that is no popup has index 1, so "bottom" at index 0 is neither updated
    // nor drawn.
    EXPECT_EQ(s.stack.FirstScreenToDrawId(), 1);
    EXPECT_EQ(s.stack.TopNonPopupScreen(), s.stack.screenList[1]);
    s.log.clear();
    s.stack.update();
    // Input comes first and goes to the top screen alone; the GUI updates then run from the lowest
    // visible screen upwards.
    EXPECT_EQ(s.log, (Log{"popup.input", "screen.gui", "popup.gui"}));

    global_content::init();
    s.log.clear();
    s.stack.draw();
    EXPECT_EQ(s.log, (Log{"screen.draw", "popup.draw"}));
}

TEST(ScreenManager, AStackOfPopupsOnlyStartsAtTheBottom)
{
    Stack s;
    EXPECT_EQ(s.stack.FirstScreenToDrawId(), 0);
    EXPECT_EQ(s.stack.TopNonPopupScreen(), nullptr);
    s.push("a", true);
    s.push("b", true);
    EXPECT_EQ(s.stack.FirstScreenToDrawId(), 0);
    s.log.clear();
    s.stack.update();
    EXPECT_EQ(s.log, (Log{"b.input", "a.gui", "b.gui"}));
}

TEST(ScreenManager, AClosingTransitionWithholdsInputThenEnds)
{
    Stack s;
    s.push("below");
    auto top = s.push("top", true);
    // Three updates pass without input, and the third reports the end before its GUI updates. The
    // screen stays on the stack here, so the fourth update gives it input again.
    top->transitionOutTimer = 3;
    s.log.clear();
    s.stack.update();
    s.stack.update();
    s.stack.update();
    EXPECT_EQ(s.log, (Log{"below.gui", "top.gui", "below.gui", "top.gui", "top.transitionEnd", "below.gui", "top.gui"}));
    s.log.clear();
    s.stack.update();
    EXPECT_EQ(s.log, (Log{"top.input", "below.gui", "top.gui"}));
}

TEST(ScreenManager, PoppingRemovingAndClearing)
{
    Stack s;
    s.stack.pop_screen();  // nothing on an empty stack
    auto a = s.push("a");
    auto b = s.push("b");
    auto c = s.push("c");
    s.log.clear();
    s.stack.pop_screen();
    EXPECT_EQ(s.log, (Log{"b.focus"}));  // popping does not tell the popped screen
    s.log.clear();
    s.stack.remove_screen(a);
    // Unlike popping, removing tells the screen itself. The top screen is told it regained focus
    // even though the removed one lay beneath it.
    EXPECT_EQ(s.log, (Log{"a.removed", "b.focus"}));
    s.push("d");
    s.log.clear();
    s.stack.remove_all_screens();
    // Clearing goes from the top down, so b briefly regains focus once d is gone, before it is
    // removed too.
    EXPECT_EQ(s.log, (Log{"d.removed", "b.focus", "b.removed"}));
    EXPECT_TRUE(s.stack.IsEmpty());
}

// What is drawn after a screen left its stack (the game's HUD after the
// pause menu closed) finds no screen, though the screen still lives.
TEST(ScreenManager, AScreenThatLeavesTheStackIsNoLongerTheGuisScreen)
{
    Stack s;
    auto a = s.push("a");
    auto b = s.push("b");
    auto c = s.push("c");
    const std::function<void()> ways[] = {[&] { s.stack.pop_screen(); }, [&] { s.stack.remove_screen(b); },
                                          [&] { s.stack.remove_all_screens(); }};
    // The three ways run in order on one stack: c is popped, b is removed, and clearing takes a,
    // the last one left.
    for (const auto& [screen, leave] : {std::pair(c.get(), ways[0]), std::pair(b.get(), ways[1]), std::pair(a.get(), ways[2])}) {
        gui_context::gameScreen = screen;
        leave();
        EXPECT_EQ(gui_context::gameScreen, nullptr);
    }
    // Screen a is already off the stack, so only its destruction can clear the pointer this time.
    gui_context::gameScreen = a.get();
    a.reset();  // the last holder lets it go
    EXPECT_EQ(gui_context::gameScreen, nullptr);
}

TEST(ScreenManager, DrawingIsOneDeferredBatchWithTheMenuStates)
{
    // The device takes ownership below; this raw pointer is kept to read the recorded commands and
    // is valid only while the device keeps the backend.
    auto* backend = new fna::RecordingBackend();
    fna::GraphicsDevice& device = graphics::get_Device();
    device.set_backend(std::unique_ptr<fna::GraphicsBackend>(backend));
    global_content::init();
    Stack s;
    s.push("a");
    s.push("b", true);
    s.stack.draw();
    std::vector<const fna::RecordedCommand*> draws;
    for (const auto& command : backend->commands())
        if (command.kind == fna::RecordedCommand::Kind::draw) draws.push_back(&command);
    ASSERT_EQ(draws.size(), 1u);  // both screens' sprites in one batch
    // Two sprites of two triangles each.
    EXPECT_EQ(draws[0]->primitiveCount, 4);
    const fna::RecordedState& state = draws[0]->state;
    EXPECT_EQ(state.blendState, fna::BlendState::AlphaBlend().get());
    EXPECT_EQ(state.samplerStates[0], fna::SamplerState::LinearClamp().get());
    EXPECT_EQ(state.depthStencilState, fna::DepthStencilState::None().get());
    EXPECT_EQ(state.rasterizerState, fna::RasterizerState::CullNone().get());
    const fna::Viewport& viewport = device.Viewport();
    // Left 0, right the width, bottom the height and top 0: sprite coordinates are viewport pixels
    // with y growing downwards.
    EXPECT_EQ(state.shader.spriteTransform,
              fna::Matrix::CreateOrthographicOffCenter(0, static_cast<float>(viewport.Width), static_cast<float>(viewport.Height), 0, 0, 1));
}

TEST(GameScreen, CreatingAScreenWithdrawsTheMultiTexturePermissionAndNamesItsButtons)
{
    RecordingShellLinks::install();
    // Switched on first, so that the false below can only come from the constructor.
    asset_cache::set_canLoadMoreThanOneTexturePerFrame(true);
    program::GameScreen screen;
    EXPECT_FALSE(asset_cache::get_canLoadMoreThanOneTexturePerFrame());
    EXPECT_EQ(screen.aMenuAction, "*BTN_SELECT");
    EXPECT_EQ(screen.bMenuAction, "*BTN_BACK");
    // Replaces the recording links, so they do not stay installed for later tests.
    program::install_shell_links(std::make_unique<program::ShellLinks>());
}
