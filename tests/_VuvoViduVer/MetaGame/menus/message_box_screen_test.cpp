// Message boxes on the real main-menu stack with scripted pads: answers,
// their order, the closing ticks, the labels and the shared message text.
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "gui/gui_context.h"
#include "support/fresh_process.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

namespace {

using program::MessageBoxScreen;
using Buttons = program::MessageBoxButtonsEnum;

// The box's callbacks count into this through a reference, so it has to outlive any box that can
// still answer.
struct Answers {
    int accepted = 0;
    int cancelled = 0;
};

// Both callbacks are set before the box goes on the stack. The returned pointer is a second
// holder, so a test can still read the box after it has closed.
std::shared_ptr<MessageBoxScreen> open_box(Buttons buttons, Answers& answers, const char* text = "Sure?")
{
    auto box = std::make_shared<MessageBoxScreen>(String(text), buttons);
    box->Accepted = [&answers] { ++answers.accepted; };
    box->Cancelled = [&answers] { ++answers.cancelled; };
    program::mainMenu.add_screen(box);
    return box;
}

TEST(MessageBox, AnOkBoxIgnoresCancelAndAcceptsTenTicksAfterSelectWhateverIsPressedMeanwhile)
{
    // The main menu stack and the message text are globals, so a process of its own keeps one
    // test's boxes out of the next.
    run_in_fresh_process([] {
        MenuWorld world;
        Answers answers;
        auto box = open_box(Buttons::ok, answers);
        // Starts non-empty, so the emptiness check at the end also fails if Accepted was not
        // called.
        std::vector<std::string> soundedBeforeAccepted{"(not accepted)"};
        box->Accepted = [&] {
            ++answers.accepted;
            soundedBeforeAccepted = world.events();
        };
        EXPECT_EQ(box->aMenuAction, String("[0] OK"));
        EXPECT_TRUE(box->bMenuAction.is_null());
        world.pads->pads[0].b = true;
        world.tick();
        // A timer still at 0 shows that cancel did not start the closing.
        EXPECT_EQ(box->transitionOutTimer, 0);
        world.pads->pads[0].b = false;
        world.pads->pads[2].a = true;  // any source answers
        world.tick();
        world.pads->pads[2].a = false;
        // Nine closing ticks with cancel and select pressed in turn: b on ticks 0, 2, 4, 6 and 8,
        // a on the others. None of them may answer early or restart the countdown.
        for (int tick = 0; tick < 9; ++tick) {
            world.pads->pads[0].b = tick % 2 == 0;
            world.pads->pads[1].a = tick % 2 == 1;
            world.tick();
        }
        EXPECT_EQ(answers.accepted, 0);
        EXPECT_EQ(program::mainMenu.TopScreen(), box);
        world.tick();
        EXPECT_EQ(answers.accepted, 1);
        EXPECT_EQ(answers.cancelled, 0);
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        EXPECT_TRUE(soundedBeforeAccepted.empty());  // the action first, then the sound
        EXPECT_EQ(world.events(), (std::vector<std::string>{"menuSelect"}));
    });
}

TEST(MessageBox, YesNoLabelsCancelAnswersAndASimultaneousSelectWins)
{
    run_in_fresh_process([] {
        MenuWorld world;
        Answers answers;
        auto box = open_box(Buttons::yesNo, answers);
        EXPECT_EQ(box->aMenuAction, String("[0] Yes"));
        EXPECT_EQ(box->bMenuAction, String("[0] No"));
        world.pads->pads[0].b = true;
        // One tick reads the press and ten close the box. The button stays held throughout, yet
        // counts as one answer.
        world.ticks(11);
        EXPECT_EQ(answers.cancelled, 1);
        EXPECT_EQ(world.events(), (std::vector<std::string>{"menuBack"}));

        auto second = open_box(Buttons::okCancel, answers);
        EXPECT_EQ(second->bMenuAction, String("[0] Cancel"));
        // The release gets a tick of its own, so the b below is a new press and not the one held
        // since the first box.
        world.pads->pads[0].b = false;
        world.tick();
        world.pads->pads[0].b = true;
        world.pads->pads[1].a = true;
        world.ticks(11);
        EXPECT_EQ(answers.accepted, 1);
        // Still the 1 from the first box, as both boxes share the same tally.
        EXPECT_EQ(answers.cancelled, 1);
    });
}

TEST(MessageBox, TheLastBoxSetsTheTextOfEveryBoxAndABoxThatCannotExitIgnoresEverything)
{
    run_in_fresh_process([] {
        MenuWorld world;
        Answers answers;
        auto first = open_box(Buttons::okCancel, answers, "first");
        auto second = open_box(Buttons::ok, answers, "second");
        EXPECT_EQ(gui_context::messageBoxText, String("second"));
        second->CanNotExit = true;
        world.pads->pads[0].a = true;
        world.pads->pads[0].b = true;
        // Well past the 11 ticks in which an ordinary box would have answered and closed.
        world.ticks(20);
        EXPECT_EQ(program::mainMenu.TopScreen(), second);
        EXPECT_EQ(answers.accepted + answers.cancelled, 0);
    });
}

}  // namespace
