// The tutorial objective list: the running objective command of the level,
// its instruction text and prompts for the controller's options, one row per
// objective with its check mark, done font and colour, the stamp when a row
// changes, the rebuild after a remap, and what is left without a command.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "gui_list_fixture.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/objective_commands.h"
#include "schema/configuration.h"
#include "schema/level_data.h"
#include "support/cached_assets.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using WaitObjective = FunctionData::wait_objective;
using Command = WaitObjective::CommandEnum;

// The constructor installs button art, texts, a fresh configuration, a row layout and a tree
// holding the list node and its instruction box. A test then puts objective commands on timelines
// with use_level and adds their progress with progress_of, or does both through run. An update
// makes the list pick the running command, fill the box and build or refresh its rows. Later steps
// change the progress, timeline, options or facing and update again; since stamps compare a row
// with its state at the previous update, the number of updates between checks matters.
class GuiObjectiveList : public GuiListFixture {
protected:
    GuiObjectiveList() : game(1)
    {
        // Qualified because a plain root in this class means the GUI tree's node data, which is
        // used further down.
        auto& globals = *SpriteDrawFixture::root.globals;
        globals.guiButton_left.set_Path(String("GUI/Buttons/left"));
        globals.guiButton_right.set_Path(String("GUI/Buttons/right"));
        globals.guiButton_up.set_Path(String("GUI/Buttons/up"));
        globals.guiButton_down.set_Path(String("GUI/Buttons/down"));
        // The star move lesson has a second text under the same key plus "_2BTNS", for when the
        // move takes two buttons.
        SpriteDrawFixture::root.add_texts("en", {{"TRN_LESSON07_OBJ01", "Star move"},
                                                 {"TRN_LESSON07_OBJ01_2BTNS", "Star move, two buttons"},
                                                 {"TRN_OTHER", "Other lesson"},
                                                 {"TRN_HIT", "Hit"},
                                                 {"TRN_UPPERCUT", "Uppercut"},
                                                 {"TRN_AIR", "in the air"}});
        // The configuration is global, so the old one is kept for the destructor to put back.
        savedConfig = program::config;
        program::config = std::make_shared<Configuration>();

        auto bar = quad("bar", {0, 0}, {10, 10});
        auto text = std::make_shared<GuiTextData>();
        // The accessors below find the row's text and check mark by these names, so a rename has
        // to be made in both places.
        text->name = String("OBJECTIVE_TEXT");
        auto check = std::make_shared<GuiSpriteData>();
        check->name = String("OBJECTIVE_CHECK");
        auto row = container("row", {bar, text, check});
        // The height of 50 is the base of the row step.
        row->localSize = {300, 50};
        install_layout("GUI/test/objective", row);
        data = std::make_shared<GuiOneChildPerObjectiveData>();
        data->guiNodeRef.set_Path(String("GUI/test/objective"));
        data->tutorialTextBoxName = String("TUTORIAL");
        // The list starts at y = 100, which is where the first row's top is expected.
        list_node(data, {0, 100});
        auto box = std::make_shared<GuiTextData>();
        box->name = String("TUTORIAL");
        // Puts the instruction box beside the list node, outside the rows, so that it outlives
        // their rebuilds.
        root->childArray = {root->childArray[0], box};
        player = game.add_character(0);
    }
    ~GuiObjectiveList() override
    {
        // The asset cache and the configuration outlast the fixture; left as they are, they would
        // leak into later tests.
        test_support::drop_asset<LevelData>("levels/objectives");
        program::config = savedConfig;
    }

    static std::shared_ptr<WaitObjective> objective(const char* text, int32_t count, std::vector<Command> actions = {})
    {
        auto command = std::make_shared<WaitObjective>();
        command->objectiveText = String(text);
        command->objectiveArray = Array<std::shared_ptr<WaitObjective::Objective>>(count);
        // The objectives keep their default move, which shows as "[0] Hit" in a row.
        for (int32_t i = 0; i < count; ++i) command->objectiveArray[i] = std::make_shared<WaitObjective::Objective>();
        command->actionArray = Array<Command>::from(actions);
        return command;
    }
    // A timeline running these commands at its frame 0.
    static std::shared_ptr<LevelObject::Timeline> timeline(std::vector<std::shared_ptr<FunctionData>> functions)
    {
        auto t = std::make_shared<LevelObject::Timeline>();
        std::vector<std::shared_ptr<LevelObject::Timeline::Keyframe>> keys;
        for (auto& function : functions) {
            auto key = std::make_shared<LevelObject::Timeline::Keyframe>();
            key->function = function;
            keys.push_back(key);
        }
        t->keyframeArray = Array<std::shared_ptr<LevelObject::Timeline::Keyframe>>::from(keys);
        t->frameDuration = 1;
        return t;
    }
    // The level runs these timelines (those marked active) at time 0.
    void use_level(std::vector<std::shared_ptr<LevelObject::Timeline>> timelines, std::vector<bool> active)
    {
        auto group = std::make_shared<LevelObject::Group>();
        // The group stores base-class pointers, so the timelines are copied into a vector of that
        // type first.
        group->childArray = Array<std::shared_ptr<LevelObject>>::from(
            std::vector<std::shared_ptr<LevelObject>>(timelines.begin(), timelines.end()));
        auto level = std::make_shared<LevelData>();
        level->groupArray = {group};
        level->on_root_asset_modified(String("levels/objectives"));
        test_support::put_asset("levels/objectives", level);
        game.level->levelDataRef.set_Path(String("levels/objectives"));
        // Timeline instances match the timelines by index. The active list must not be longer than
        // the timelines; a shorter one leaves the rest at their default.
        game.level->timelineInstanceArray = Array<TimelineInstance_s>(static_cast<int32_t>(timelines.size()));
        for (size_t i = 0; i < active.size(); ++i) game.level->timelineInstanceArray[static_cast<int32_t>(i)].active = active[i];
    }
    // The command's progress, kept by the level.
    std::shared_ptr<WaitObjective::Instance> progress_of(const WaitObjective& command)
    {
        auto progress = std::make_shared<WaitObjective::Instance>();
        // The id is the link between a command and its progress.
        progress->functionDataId = command._globalId;
        // Entries are added, not replaced, so a test that runs several commands in turn clears the
        // list between them. The caller shares the object, and a change to objectiveId is seen at
        // the next update.
        game.level->functionInstanceList.Add(progress);
        return progress;
    }
    // One command on one running timeline, with its progress.
    std::shared_ptr<WaitObjective::Instance> run(const std::shared_ptr<WaitObjective>& command)
    {
        use_level({timeline({command})}, {true});
        return progress_of(*command);
    }

    GuiOneChildPerObjectiveInstance& list() const { return component<GuiOneChildPerObjectiveInstance>(); }
    // A cast to a reference throws if the node has another type, which fails the test at once.
    GuiTextInstance& box() const { return dynamic_cast<GuiTextInstance&>(*tree->find_node_in_children("TUTORIAL")); }
    // The row must already exist, so an update with a running objective and its progress has to
    // come first.
    GuiTextInstance& text(int32_t row) const
    {
        return dynamic_cast<GuiTextInstance&>(*list().instanceArray[row]->find_node_in_children("OBJECTIVE_TEXT"));
    }
    GuiSpriteInstance& check(int32_t row) const
    {
        return dynamic_cast<GuiSpriteInstance&>(*list().instanceArray[row]->find_node_in_children("OBJECTIVE_CHECK"));
    }
    // Each prompt as "button:<action>" or "<arrow path> <scale>"; "none" for an empty entry.
    static std::vector<std::string> prompts(const GuiTextInstance& node, int32_t count)
    {
        // The count must not exceed the length of the node's prompt array.
        std::vector<std::string> found;
        for (int32_t i = 0; i < count; ++i) {
            const auto& prompt = node._insertableArray[i];
            char scale[16];
            // Two fixed decimals let scales be compared as text, including the minus sign of a
            // mirrored prompt.
            std::snprintf(scale, sizeof scale, "%.2f", prompt ? prompt->scale : 0.0f);
            if (auto* button = dynamic_cast<GuiTextData::Insertable::Button*>(prompt.get()))
                found.push_back("button:" + std::to_string(static_cast<int>(button->buttonAction)) + " " + scale);
            else if (auto* sprite = dynamic_cast<GuiTextData::Insertable::Sprite*>(prompt.get()))
                found.push_back(sprite->spriteRef.Path().str() + " " + scale);
            else
                found.push_back("none");
        }
        return found;
    }
    // The expected text for an unmirrored button prompt at the scale of 0.25.
    static std::string button(ActionEnum action) { return "button:" + std::to_string(static_cast<int>(action)) + " 0.25"; }
    // The control options of every pad and of the keyboard, whichever the prompts follow.
    struct Options {
        bool legacy = false;
        bool backAttackWithBackX = true;
        bool starMoveButtonActive = false;
    };
    static void set_options(const Options& options)
    {
        // A generic lambda, so the same three assignments serve both the pad and the keyboard
        // configurations.
        const auto set = [&](auto& controller) {
            controller.ctrlOptionLegacyMode = options.legacy;
            controller.ctrlOptionBackAttackWithBackX = options.backAttackWithBackX;
            controller.ctrlOptionStarMoveButtonActive = options.starMoveButtonActive;
        };
        for (const auto& pad : program::config->gamePadConfigArray) set(*pad);
        set(*program::config->keyboardConfig);
    }

    // Declared before the player, so the player's pointer is released before the game is
    // destroyed.
    ListGame game;
    std::shared_ptr<Character> player;
    std::shared_ptr<GuiOneChildPerObjectiveData> data;
    std::shared_ptr<Configuration> savedConfig;
};

TEST_F(GuiObjectiveList, TheFirstRunningTimelinesObjectiveIsShownEvenInsideAMultiple)
{
    // The counts 1, 2 and 4 differ, so the number of rows tells which command was chosen.
    auto skipped = objective("TRN_OTHER", 1);
    auto shown = objective("TRN_LESSON07_OBJ01", 2);
    auto later = objective("TRN_OTHER", 4);
    auto step = std::make_shared<FunctionData::set_decor_state_step>();
    // The first timeline is inactive and the third comes later. In the second, the search has to
    // go past a command that is not an objective.
    use_level({timeline({skipped}), timeline({step, shown}), timeline({later})}, {false, true, true});
    progress_of(*skipped);
    progress_of(*shown);
    // All three have progress, so the choice rests on the active flags and the order alone.
    progress_of(*later);
    update();
    EXPECT_FALSE(box()._isHidden);
    EXPECT_EQ(box()._text, "Star move");
    EXPECT_EQ(list().instanceArray.Length(), 2);
}

TEST_F(GuiObjectiveList, RowsStepDownByTheirHeightTimesTheSpacing)
{
    run(objective("TRN_OTHER", 3));
    data->verticalSpacing = 1.5f;
    const std::vector<BatchQuad> drawn = frame();
    ASSERT_EQ(drawn.size(), 3u);
    // The step is 50 * 1.5 = 75, giving tops of 100, 175 and 250.
    EXPECT_EQ(drawn[0].top, 100.0f);
    EXPECT_EQ(drawn[1].top, 175.0f);
    EXPECT_EQ(drawn[2].top, 250.0f);
}

TEST_F(GuiObjectiveList, RowsStampWhenDoneTheLastOneLongest)
{
    auto progress = run(objective("TRN_OTHER", 3));
    // objectiveId counts the finished rows: those with a lower index are done, so here it is row 0
    // alone.
    progress->objectiveId = 1;
    update();
    EXPECT_FALSE(check(0)._isHidden);
    EXPECT_TRUE(check(1)._isHidden);
    EXPECT_EQ(text(0)._fontOverride.Path(), "GUI/Fonts/fntMenusLight");
    EXPECT_EQ(text(0)._fxColor, Color_s::black);
    EXPECT_EQ(text(1)._fxColor, Color_s::white);
    EXPECT_EQ(text(0)._scale.x, 1.0f) << "the first frame shows the state without a stamp";

    progress->objectiveId = 2;
    update();
    // The scale is 1 + n/15, with n starting at 7 for a row that is not the last.
    EXPECT_FLOAT_EQ(text(1)._scale.x, 1.0f + 7.0f / 15.0f);
    EXPECT_FLOAT_EQ(check(1)._scale.y, 1.0f + 7.0f / 15.0f);
    EXPECT_FALSE(check(1)._isHidden);
    // Six more updates take n from 7 down to 1.
    for (int32_t i = 0; i < 6; ++i) update();
    EXPECT_FLOAT_EQ(text(1)._scale.x, 1.0f + 1.0f / 15.0f);
    update();
    EXPECT_FLOAT_EQ(text(1)._scale.x, 1.0f + 1.0f / 15.0f) << "the last step's scale stays";

    progress->objectiveId = 3;
    update();
    // The last row starts at n = 15, so at 1 + 15/15 = 2, and reaches 1/15 after 14 more updates.
    EXPECT_FLOAT_EQ(text(2)._scale.x, 2.0f);
    for (int32_t i = 0; i < 14; ++i) update();
    EXPECT_FLOAT_EQ(text(2)._scale.x, 1.0f + 1.0f / 15.0f);
}

TEST_F(GuiObjectiveList, ARewoundRowStampsAndLosesItsCheckFontAndColourAtOnce)
{
    auto progress = run(objective("TRN_OTHER", 3));
    progress->objectiveId = 2;
    update();
    // Going from 2 back to 1 undoes row 1, while row 0 stays done and so has no reason to stamp.
    progress->objectiveId = 1;
    update();
    EXPECT_TRUE(check(1)._isHidden);
    EXPECT_EQ(text(1)._fontOverride.Path(), "");
    EXPECT_EQ(text(1)._fxColor, Color_s::white);
    // The same short stamp as for a finished row, as row 1 is not the last of three.
    EXPECT_FLOAT_EQ(text(1)._scale.x, 1.0f + 7.0f / 15.0f);
    EXPECT_EQ(text(0)._scale.x, 1.0f);
}

TEST_F(GuiObjectiveList, ARemapRebuildsEveryRowsPromptsWithoutStamps)
{
    auto command = objective("TRN_OTHER", 2);
    // Two characters give three prompts here: the first stands for a back attack and takes two of
    // them, the second is an arrow.
    command->objectiveArray[0]->buttons = String("b>");
    command->objectiveArray[1]->buttons = String("aX");
    // The move name is looked up in capitals, as TRN_UPPERCUT.
    command->objectiveArray[1]->moveName = String("Uppercut");
    auto progress = run(command);
    // Set before the first update, so the arrows are built mirrored from the start.
    player->sprite->flipX = true;
    update();
    EXPECT_EQ(text(0)._text, "[0][1][2] Hit");
    EXPECT_EQ(prompts(text(0), 3),
              (std::vector<std::string>{"GUI/Buttons/left 0.25", button(ActionEnum::attack), "GUI/Buttons/right 0.25"}));
    // Row arrows are turned with the flip flag and keep a positive scale, unlike the instruction
    // box, which uses a negative scale.
    EXPECT_TRUE(text(0)._insertableArray[0]->_flipX) << "arrows face the way the player does";
    // The first character adds words instead of a prompt, and the numbering starts again at 0 in
    // each row.
    EXPECT_EQ(text(1)._text, "in the air[0] Uppercut");

    // The same bindings: the rows keep their prompts.
    text(0)._text = String("kept");
    update();
    EXPECT_EQ(text(0)._text, "kept");

    set_options({.legacy = true});
    // Progress changes in the same update as the bindings. On its own it would stamp row 0, so the
    // check below shows that the rebuild suppresses the stamp.
    progress->objectiveId = 1;
    update();
    EXPECT_EQ(text(0)._text, "[0][1][2] Hit");
    EXPECT_EQ(prompts(text(0), 3),
              (std::vector<std::string>{button(ActionEnum::jump), button(ActionEnum::attack), "GUI/Buttons/right 0.25"}));
    EXPECT_EQ(text(0)._scale.x, 1.0f) << "no stamp on a rebuild";
    // The done state is still applied to the rebuilt row.
    EXPECT_FALSE(check(0)._isHidden);
}

TEST_F(GuiObjectiveList, AnotherCommandWithAsManyObjectivesRebuildsTheRowsWithItsMoves)
{
    // Both commands have the same text and count, so just the command itself and its move tell
    // them apart.
    auto first = objective("TRN_OTHER", 1);
    auto next = objective("TRN_OTHER", 1);
    next->objectiveArray[0]->moveName = String("Uppercut");
    // A lesson's two steps on one timeline, one frame apart.
    auto steps = timeline({first, next});
    steps->keyframeArray[1]->set_Time(1);
    use_level({steps}, {true});
    progress_of(*first);
    progress_of(*next);
    update();
    EXPECT_EQ(text(0)._text, "[0] Hit");
    // The next step takes the timeline's place between two updates.
    game.level->timelineInstanceArray[0].time = 1;
    update();
    // Rows compared by their number alone would still say "Hit".
    EXPECT_EQ(text(0)._text, "[0] Uppercut");
    EXPECT_EQ(text(0)._scale.x, 1.0f) << "a new command's rows do not stamp";
}

TEST_F(GuiObjectiveList, TheInstructionPromptsFollowTheControllersOptions)
{
    const std::string left = "GUI/Buttons/left 0.25", right = "GUI/Buttons/right 0.25";
    const Options legacy{.legacy = true};
    // One case: the command's actions, the controller options, and the prompts and text they must
    // give. The name labels a failure.
    struct Case {
        const char* name;
        std::vector<Command> actions;
        Options options;
        std::vector<std::string> shown;
        const char* text;
    };
    // Legacy mode wins over the back attack option: with backAttackWithBackX still true, the back
    // attack starts with jump, not the left arrow. A star move takes one prompt when its button is
    // active and two otherwise, which also selects the longer text. No case has more than three
    // prompts, the length used in the loop.
    const Case cases[] = {
        {"star move, legacy", {Command::starMove}, legacy,
         {button(ActionEnum::attack), button(ActionEnum::specialAttack)}, "Star move, two buttons"},
        {"star move, no star button", {Command::starMove}, {},
         {button(ActionEnum::pickupThrow), button(ActionEnum::specialAttack)}, "Star move, two buttons"},
        {"star move button", {Command::starMove}, {.starMoveButtonActive = true}, {button(ActionEnum::starMove)},
         "Star move"},
        {"back attack on jump", {Command::backAtt_0, Command::backAtt_1}, {.backAttackWithBackX = false},
         {button(ActionEnum::jump), button(ActionEnum::attack)}, "Star move"},
        {"back attack on back", {Command::backAtt_0, Command::backAtt_1}, {}, {left, button(ActionEnum::attack)},
         "Star move"},
        {"back attack, legacy", {Command::backAtt_0}, legacy, {button(ActionEnum::jump)}, "Star move"},
        {"forward and pickup, legacy", {Command::forward, Command::pickup}, legacy,
         {button(ActionEnum::jump), button(ActionEnum::attack)}, "Star move"},
        {"forward and pickup", {Command::forward, Command::pickup}, {}, {right, button(ActionEnum::pickupThrow)},
         "Star move"},
        {"sticks", {Command::down, Command::up, Command::backward}, {},
         {"GUI/Buttons/down 0.25", "GUI/Buttons/up 0.25", left}, "Star move"},
    };
    for (const Case& c : cases) {
        set_options(c.options);
        // run adds a new progress entry on each pass, so the old ones are removed first.
        game.level->functionInstanceList.Clear();
        run(objective("TRN_LESSON07_OBJ01", 1, c.actions));
        update();
        // A longer prompt list before: the entries past the new prompts are cleared.
        box()._insertableArray = Array<std::shared_ptr<GuiTextData::Insertable>>(3);
        // Filled with real entries, so a "none" afterwards proves that the update cleared the
        // slot.
        for (auto& entry : box()._insertableArray) entry = std::make_shared<GuiTextData::Insertable::Sprite>();
        update();
        std::vector<std::string> expected = c.shown;
        while (expected.size() < 3) expected.push_back("none");
        EXPECT_EQ(prompts(box(), 3), expected) << c.name;
        EXPECT_EQ(box()._text, c.text) << c.name;
    }
}

TEST_F(GuiObjectiveList, AForwardPromptIsMirroredWhileThePlayerFacesLeft)
{
    run(objective("TRN_OTHER", 1, {Command::forward, Command::backward}));
    update();
    EXPECT_EQ(prompts(box(), 2), (std::vector<std::string>{"GUI/Buttons/right 0.25", "GUI/Buttons/left 0.25"}));
    player->sprite->flipX = true;
    update();
    // The paths stay the same and the scale changes sign, for the backward arrow as well as the
    // forward one.
    EXPECT_EQ(prompts(box(), 2), (std::vector<std::string>{"GUI/Buttons/right -0.25", "GUI/Buttons/left -0.25"}));
}

TEST_F(GuiObjectiveList, WithoutARunningObjectiveTheRowsGoAndTheBoxHides)
{
    auto command = objective("TRN_OTHER", 2);
    run(command);
    update();
    // Makes sure there were rows to lose; without it the zero below would prove little.
    ASSERT_EQ(list().instanceArray.Length(), 2);
    game.level->timelineInstanceArray[0].active = false;
    update();
    EXPECT_EQ(list().instanceArray.Length(), 0);
    EXPECT_TRUE(box()._isHidden);
    // A command without progress shows its instruction but no rows.
    game.level->timelineInstanceArray[0].active = true;
    // The timeline runs again, but nothing records how far the command has got, so there is no
    // state to build rows from.
    game.level->functionInstanceList.Clear();
    update();
    EXPECT_EQ(list().instanceArray.Length(), 0);
    EXPECT_EQ(box()._text, "Other lesson");
}

TEST_F(GuiObjectiveList, AnEmptyObjectiveSlotGetsARowWithoutALine)
{
    auto command = objective("TRN_OTHER", 2);
    // The slot still counts towards the length, so it gets a row.
    command->objectiveArray[1] = nullptr;
    auto progress = run(command);
    progress->objectiveId = 2;
    update();
    EXPECT_EQ(text(0)._text, "[0] Hit");
    // The text is null, not empty: no line was ever written to it.
    EXPECT_TRUE(text(1)._text.is_null());
    // The check mark follows the progress, 2 being above index 1, and does not need the objective
    // to exist.
    EXPECT_FALSE(check(1)._isHidden);
}

}  // namespace
