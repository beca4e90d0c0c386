// The training command list: rows per buffered command, the fade, each
// command's prompts and text, and the column's nudge on a new command.
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui_list_fixture.h"
#include "render/game_drawer.h"
#include "schema/action_enum.h"
#include "schema/move_vocabulary.h"

#include <gtest/gtest.h>

namespace {

using Command = GameDrawer::DisplayedCommand_s;

// The fixture installs a row layout holding one text and gives the list's data a reference to it,
// from which the list makes its rows. A test changes the view's command buffer or times, calls
// update() and reads the result back through rows(), text() and prompts().
class GuiCommandList : public GuiListFixture {
protected:
    GuiCommandList()
    {
        // Four different paths, because prompts() tells the arrows apart by the path of their
        // sprite.
        root_content().globals->guiButton_left.set_Path(String("GUI/Buttons/left"));
        root_content().globals->guiButton_right.set_Path(String("GUI/Buttons/right"));
        root_content().globals->guiButton_up.set_Path(String("GUI/Buttons/up"));
        root_content().globals->guiButton_down.set_Path(String("GUI/Buttons/down"));
        auto text = std::make_shared<GuiTextData>();
        // text() looks the node up by this name, so the two must agree.
        text->name = "TEXT";
        auto row = container("row", {text});
        row->localSize = {200, 40};
        // The path must be the one set in guiNodeRef below, or the list has no row layout to build
        // from.
        install_layout("GUI/test/row", row);
        data = std::make_shared<GuiOneChildPerCommandData>();
        data->guiNodeRef.set_Path("GUI/test/row");
        list_node(data, {0, 0});
    }
    InstalledRootContent& root_content() { return SpriteDrawFixture::root; }
    GuiOneChildPerCommandInstance& rows() const { return component<GuiOneChildPerCommandInstance>(); }
    // Needs an earlier update() that made the row: neither the index nor the result of the cast is
    // checked.
    GuiTextInstance& text(int32_t row) const
    {
        return *dynamic_cast<GuiTextInstance*>(rows().instanceArray[row]->find_node_in_children("TEXT"));
    }
    // Each prompt of row 0's first `count` as "button:<action> 0.3" or "<arrow path> <scale>".
    std::vector<std::string> prompts(int32_t count) const
    {
        std::vector<std::string> found;
        // The count must not exceed the number of prompts the text holds, and prompts beyond it go
        // unnoticed.
        for (int32_t i = 0; i < count; ++i) {
            const auto& prompt = text(0)._insertableArray[i];
            char scale[16];
            // The sign survives the formatting, so an arrow at -0.3 is told apart from one at 0.3.
            std::snprintf(scale, sizeof scale, "%.1f", prompt->scale);
            // A prompt that is neither a button nor a sprite adds nothing, which leaves the result
            // too short and makes the comparison fail.
            if (auto* button = dynamic_cast<GuiTextData::Insertable::Button*>(prompt.get()))
                found.push_back("button:" + std::to_string(static_cast<int>(button->buttonAction)) + " " + scale);
            else if (auto* sprite = dynamic_cast<GuiTextData::Insertable::Sprite*>(prompt.get()))
                found.push_back(sprite->spriteRef.ToString() + " " + scale);
        }
        return found;
    }
    std::shared_ptr<GuiOneChildPerCommandData> data;
};

TEST_F(GuiCommandList, RowsFollowTheBufferUpToTheMostShownAndFadeDownTheColumn)
{
    update();
    EXPECT_EQ(rows().instanceArray.Length(), 15);
    // The data's defaults gave 15 rows; the limit has to shrink the existing list to 10.
    data->maxDisplayed = 10;
    data->totalFadeOut = 1;
    update();
    // An assertion that stops the test, because rows 0 and 9 are indexed next.
    ASSERT_EQ(rows().instanceArray.Length(), 10);
    EXPECT_EQ(rows().instanceArray[0]->_color.a, 255);
    // The last of ten rows has a tenth of its alpha left: 255 * 0.1 = 25.5, stored as 25.
    EXPECT_EQ(rows().instanceArray[9]->_color.a, 25);
}

TEST_F(GuiCommandList, EachCommandShowsItsStickAndButtonPrompts)
{
    // Builds the same string as prompts() does for a button at scale 0.3, so the two formats must
    // change together.
    const auto A = [](ActionEnum action) { return "button:" + std::to_string(static_cast<int>(action)) + " 0.3"; };
    struct Case {
        Command command;
        std::string text;
        std::vector<std::string> prompts;
    };
    // Arrows come before buttons, and the text has one numbered marker for each prompt. A double
    // forward gives two arrows and a raw button value one or two buttons, so the star move reaches
    // four. Backward with -1 shows the left arrow at scale -0.3, while HoldDown with -1 keeps 0.3.
    // HoldForward without a button gives no prompt and an empty text.
    const Case cases[] = {
        {{MoveConditionEnum::forwardDash, MoveCommandEnum::ForwardForward, 1, RawButtonEnum::none},
         "[0][1]",
         {"GUI/Buttons/right 0.3", "GUI/Buttons/right 0.3"}},
        {{MoveConditionEnum::pressX, MoveCommandEnum::Backward, -1, RawButtonEnum::none},
         "[0][1]",
         {"GUI/Buttons/left -0.3", A(ActionEnum::attack)}},
        {{MoveConditionEnum::pressY, MoveCommandEnum::HoldDown, -1, RawButtonEnum::none},
         "[0][1]",
         {"GUI/Buttons/down 0.3", A(ActionEnum::specialAttack)}},
        {{MoveConditionEnum::None, MoveCommandEnum::none, 1, RawButtonEnum::backAttackAX},
         "[0][1]",
         {A(ActionEnum::jump), A(ActionEnum::attack)}},
        {{MoveConditionEnum::None, MoveCommandEnum::none, 1, RawButtonEnum::backAttackSingle},
         "[0]",
         {A(ActionEnum::backAttack)}},
        {{MoveConditionEnum::starMove, MoveCommandEnum::ForwardForward, 1, RawButtonEnum::starMoveYB},
         "[0][1][2][3]",
         {"GUI/Buttons/right 0.3", "GUI/Buttons/right 0.3", A(ActionEnum::specialAttack), A(ActionEnum::pickupThrow)}},
        {{MoveConditionEnum::None, MoveCommandEnum::HoldForward, 1, RawButtonEnum::none}, "", {}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same slot, so row 0 must refresh its text and prompts and keep
        // nothing of the case before.
        view->commandBuffer[0] = c.command;
        update();
        EXPECT_EQ(std::string(text(0)._text.view_or_empty()), c.text) << c.text;
        // Only as many prompts as expected are read; a surplus would show in the text's markers,
        // checked just before. For the last case the text is the real check.
        EXPECT_EQ(prompts(static_cast<int32_t>(c.prompts.size())), c.prompts);
    }
}

TEST_F(GuiCommandList, ANewCommandNudgesTheColumnWhichSettlesOverTheLatency)
{
    data->moveLatency = 15;
    data->moveEasing = 1;
    view->commandBufferTime = 10;
    // The latency counts sixtieths of a second, so 7.5 / 60 s after the command half of the 15 has
    // passed. With an easing of 1 half of the nudge is left.
    view->animationTime = 10 + 7.5f / 60;
    update();
    EXPECT_NEAR(rows().nudgeFactor, 0.5f * data->moveNudge, 1e-5);
    EXPECT_NEAR(rows().spacingFactor, 1 - (0.5f / 15) * (1 - data->moveNudge), 1e-5);
    // Ten seconds after the command the latency is long over, and both factors are back at their
    // neutral values.
    view->animationTime = 20;
    update();
    EXPECT_EQ(rows().nudgeFactor, 0.0f);
    EXPECT_EQ(rows().spacingFactor, 1.0f);

    // Elapsed time and latency are both zero here; the column must count as settled instead of
    // running into 0 / 0.
    data->moveLatency = 0;
    view->animationTime = 10;
    update();
    EXPECT_EQ(rows().nudgeFactor, 0.0f);
    EXPECT_EQ(rows().spacingFactor, 1.0f);
}

}  // namespace
