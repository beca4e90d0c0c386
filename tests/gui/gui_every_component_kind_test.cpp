// Every component kind at once: a layout holding each kind with its default
// record, on a text node and on a sprite node, updated and drawn for 600
// frames of a running game with scripted HUD events (hits, pickups, combos,
// a new stage) and then for 600 frames on a menu screen. Nothing fails, and
// two runs over the same wall-clock script draw the same quads frame by frame.
#include "gui_behaviour_fixture.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_context.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "schema/gui/gui_blink_components.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_color_components.h"
#include "schema/gui/gui_motion_components.h"
#include "schema/gui/gui_placement_components.h"
#include "schema/gui/gui_sprite_components.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_visibility_components.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Returns the base type so that records of different kinds can stand in one initialiser list.
template <class T>
std::shared_ptr<GuiComponentData> make()
{
    return std::make_shared<T>();
}

// Builds new records on each call, so nothing stored in a record carries over from one run to the
// next. The order matters to the layout, which derives each kind's name and place from its index.
std::vector<std::shared_ptr<GuiComponentData>> every_kind()
{
    return {
    make<GuiAddedScoreData>(), make<GuiAnimatedSpriteSpawnerData>(), make<GuiBlinkData>(),
    make<GuiBlinkIfSelectedData>(), make<GuiBlinkIfValueData>(), make<GuiChallengeStarColorData>(),
    make<GuiColorSwitchData>(), make<GuiExtraLifeBarsData>(), make<GuiFlipXData>(), make<GuiForceTextLanguageData>(),
    make<GuiHideIfData>(), make<GuiHideIfFalseData>(), make<GuiHideIfNotCharacterValidatedData>(),
    make<GuiHideIfNotSelectedData>(), make<GuiHideIfNotValidatedData>(), make<GuiHideIfUnassignedData>(),
    make<GuiHideIfValueData>(), make<GuiHideIfVisibleData>(), make<GuiHideIftrueData>(),
    make<GuiHighlightIfLeaderboardIdMatchData>(), make<GuiHighlightIfSelectedData>(),
    make<GuiHighlightOnValidationData>(), make<GuiHighlightOnValueChangeData>(), make<GuiMovestarsData>(),
    make<GuiMultiChildrenData>(), make<GuiMultiSpriteData>(), make<GuiMultiTextData>(), make<GuiNodeSpawnerData>(),
    make<GuiOffsetWithValueData>(), make<GuiOneChildByBonusData>(), make<GuiOneChildByMenuEntryData>(),
    make<GuiOneChildByPlayerData>(), make<GuiOneChildPerBossData>(), make<GuiOneChildPerCommandData>(),
    make<GuiOneChildPerObjectiveData>(), make<GuiOneScrollableChildByMenuEntryData>(), make<GuiPlayToKeyData>(),
    make<GuiPlayerNodeData>(), make<GuiScaleWithValueData>(), make<GuiScissorData>(),
    make<GuiSetAnimatedSpriteForPlayerSelectionData>(), make<GuiSetAvatarTextureData>(), make<GuiSetBlockFallData>(),
    make<GuiSetButtonData>(), make<GuiSetButtonFromMenuentryData>(), make<GuiSetCharacterToBossData>(),
    make<GuiSetCharacterToLastHitData>(), make<GuiSetColorData>(), make<GuiSetColorIfMenuEntryIsSelectedData>(),
    make<GuiSetColorIfSelectedData>(), make<GuiSetColorToBestComboData>(), make<GuiSetColorToCharSelectionData>(),
    make<GuiSetColorToControllerData>(), make<GuiSetControllerData>(), make<GuiSetCutsceneFrameData>(),
    make<GuiSetLeaderboardContextData>(), make<GuiSetLeaderboardEntryInfoData>(), make<GuiSetLockedTextData>(),
    make<GuiSetMenuEntryToSubMenuEntryData>(), make<GuiSetOffsetWithMultiSelectData>(),
    make<GuiSetPlayerNumberTextData>(), make<GuiSetPlayerSlotContextData>(),
    make<GuiSetPositionWithPlayerCountData>(), make<GuiSetSpriteFillData>(), make<GuiSetSpriteRorateAlphaData>(),
    make<GuiSetSpriteToValueData>(), make<GuiSetTextToValueData>(), make<GuiSetTimerData>(),
    make<GuiSetTweenCursorData>(), make<GuiShowDisplayableNameData>(), make<GuiShowOnEventData>(),
    make<GuiSpinnerData>(), make<GuiStretchedSpriteData>(), make<GuiWiggleData>(), make<GuiXOffsetWithStarIdData>(),
    make<GuiYOffsetToPlayfieldData>()
    };
}

using Frame = std::vector<std::tuple<float, float, float, float, uint32_t>>;

class GuiEveryComponentKind : public GuiBehaviourFixture {
protected:
    // Repeats the cleanup at the end of run() for a run that did not get that far, and resets the
    // context values that the components leave behind.
    ~GuiEveryComponentKind() override
    {
        com::set_current_view(nullptr);
        gui_context::tweenedCursor = 0;
        gui_context::leaderboardCtx = LeaderboardCtx();
    }

    // Each kind gets a container with a text, a sprite and a plain quad, and one record is shared
    // by the text, the sprite and the container, so a kind runs on three sorts of node at once.
    // The cells form a grid ten wide: kind 23 goes to (3 * 150, 2 * 100) = (450, 200), and the
    // last, 75, to (750, 700), inside the 1920 x 1080 render rectangle.
    std::shared_ptr<GuiNodeData> layout()
    {
        std::vector<std::shared_ptr<GuiNodeData>> nodes;
        int32_t i = 0;
        for (const auto& component : every_kind()) {
            auto text = std::make_shared<GuiTextData>();
            text->name = String("text" + std::to_string(i));
            text->text = String("X");
            text->componentArray = {component};
            auto sprite = std::make_shared<GuiSpriteData>();
            sprite->name = String("sprite" + std::to_string(i));
            sprite->componentArray = {component};
            auto pair = container("kind" + std::to_string(i), {text, sprite, quad("q", {5, 5}, {20, 20})});
            pair->position = {static_cast<float>(i % 10) * 150.0f, static_cast<float>(i / 10) * 100.0f};
            pair->componentArray = {component};
            nodes.push_back(pair);
            ++i;
        }
        return container("root", nodes);
    }

    // One run of both halves; the quads drawn in each frame.
    std::vector<Frame> run()
    {
        GameDrawer view(false, false, false);
        // The current view is a pointer to this local drawer, so it has to be cleared before the
        // function returns.
        com::set_current_view(&view);
        // A fixed step keeps HUD timing independent of how fast the test runs.
        view.hudDt = 1.0f / 60.0f;
        game::state = std::make_shared<GameState>();
        game::state->playerStateArray = Array<PlayerState_s>(1);
        auto level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        auto hero = std::make_shared<Character>();
        hero->uid = 1;
        // Player id 0 ties the hero to the single player state, while -1 leaves the enemy without
        // a player. The uids 1 and 2 are what the scripted events refer to.
        hero->playerId = 0;
        level->characterList.Add(hero);
        auto enemy = std::make_shared<Character>();
        enemy->uid = 2;
        enemy->playerId = -1;
        level->characterList.Add(enemy);
        // From here to the layout, everything an earlier run may have changed is put back: context
        // globals, the menu flag, the clock and the tree. Both runs share one fixture, so anything
        // missed here could make the second run differ from the first.
        gui_context::tweenedCursor = 0;
        gui_context::leaderboardCtx = LeaderboardCtx();
        onMenu = false;
        ticks = 5'000'000'000;
        tree = nullptr;
        treeData = nullptr;
        auto data = layout();

        std::vector<Frame> frames;
        for (int32_t frame = 0; frame < 1200; ++frame) {
            if (frame == 600) on_menu();
            // Clearing before the script adds anything means that each event is seen for one frame
            // only.
            view._guiEventList.clear();
            // The periods 7, 11 and 13 share no factor, so events arrive alone, in pairs (frame 77
            // has a hit and a pickup) and all three together, at frames 0 and 1001.
            if (frame % 7 == 0) view._guiEventList.add({UiEventTypeEnum::gotHit, enemy->uid, hero->uid, 12, 0});
            // The last value cycles through -1, 0 and 1: frame 11 gives 1, frame 22 gives 0 and
            // frame 33 gives -1.
            if (frame % 11 == 0) view._guiEventList.add({UiEventTypeEnum::pickupScore, hero->uid, 0, 100, frame % 3 - 1});
            if (frame % 13 == 0) {
                view.lastComboTotalDamages = frame;
                view._guiEventList.add({UiEventTypeEnum::comboScore, hero->uid, 0, 250, -1});
            }
            if (frame == 300) view._guiEventList.add({UiEventTypeEnum::newStage, 0, 0, 0, 0});
            // Runs from 0 to 16 and starts over, so the combo timer keeps passing through zero.
            game::state->comboTimer = frame % 17;
            // The clock moves by a fixed amount before the update, so what components read from it
            // depends on the frame number alone.
            ticks += 166'667;
            update(data);
            // Marks after the update and before the draw, so quads() returns just this frame's
            // quads.
            mark();
            draw();
            Frame drawn;
            // Packs the colour with red in the top byte, so opaque red is 0xFF0000FF, and a plain
            // tuple comparison then covers bounds and colour. Textures and blend states are not
            // part of it.
            for (const BatchQuad& q : quads()) drawn.emplace_back(q.left, q.top, q.right, q.bottom, uint32_t{q.color.R} << 24 | uint32_t{q.color.G} << 16 | uint32_t{q.color.B} << 8 | q.color.A);
            frames.push_back(std::move(drawn));
        }
        com::set_current_view(nullptr);
        game::state = nullptr;
        return frames;
    }
};

TEST_F(GuiEveryComponentKind, RunTwiceTheSameFrameByFrame)
{
    // Pins the number of kinds, so an entry added to or dropped from the list has to be matched
    // here.
    ASSERT_EQ(every_kind().size(), 76u);
    const std::vector<Frame> first = run();
    const std::vector<Frame> second = run();
    ASSERT_EQ(first.size(), second.size());
    size_t drawnQuads = 0;
    for (size_t frame = 0; frame < first.size(); ++frame) {
        // Stops at the first frame that differs, since later ones would mostly repeat the same
        // divergence.
        ASSERT_EQ(first[frame], second[frame]) << "frame " << frame;
        drawnQuads += first[frame].size();
    }
    // Two runs that drew nothing would also compare equal, so some quads must have been seen.
    EXPECT_GT(drawnQuads, 0u);
}

}  // namespace
