/*
 * Runs a Game on a headless platform with a recording backend, so the frame loop and the device
 * manager are tested without a real window. A subclass counts the loop's callbacks and ends the
 * run itself; the second test changes the display through the manager and reads the result back
 * from the device.
 */
#include "framework/framework_game.h"
#include "framework/framework_headless_platform.h"
#include "framework/framework_recording_backend.h"

#include <gtest/gtest.h>

using namespace fna;

namespace {

class CountingGame : public Game {
public:
    explicit CountingGame(fna::GraphicsDevice& device) : Game(std::make_unique<HeadlessPlatform>(), device) {}
    int updates = 0, draws = 0, endRuns = 0;

protected:
    void Update(const GameTime&) override
    {
        // Updates 1 and 2 are each followed by a draw, the third is not.
        if (++updates == 3) Exit();
    }
    void Draw(const GameTime&) override { ++draws; }
    void EndRun() override { ++endRuns; }
};

}  // namespace

TEST(Game, RunsFramesUntilExitThenEndsTheRunOnce)
{
    GraphicsDevice device;
    CountingGame game(device);
    auto& backend = dynamic_cast<RecordingBackend&>(device.backend());
    game.Run();
    EXPECT_EQ(game.updates, 3);
    EXPECT_EQ(game.draws, 2);  // no draw after the update that asked to exit
    EXPECT_EQ(backend.presented_frame_count(), 2);
    EXPECT_EQ(game.endRuns, 1);
}

TEST(Game, TheDeviceManagerAppliesTheWantedDisplay)
{
    GraphicsDevice device;
    CountingGame game(device);
    GraphicsDeviceManager manager(game);
    manager.set_IsFullScreen(true);
    manager.ApplyChanges();
    EXPECT_EQ(device.PresentationParameters().BackBufferWidth, HeadlessPlatform::desktop.Width);
    EXPECT_TRUE(device.PresentationParameters().IsFullScreen);
    manager.set_IsFullScreen(false);
    manager.ApplyChanges();
    // No size was asked for, so this is the default one.
    EXPECT_EQ(device.Viewport(), Viewport(0, 0, 800, 480));
    game.Window().set_Title("Kexorin 4");
    EXPECT_EQ(game.Window().Title(), "Kexorin 4");
}
