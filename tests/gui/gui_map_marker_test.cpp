// The story map's markers: the sprite and opacity each stage's progress
// gives, the bounce of the current stage on the wall clock, the stage
// numbers of the stages reached, and the save game's unlocks on the stage
// selection screen.
#include "gui/gui_map_marker_instance.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_tree.h"
#include "gui/gui_wall_clock.h"
#include "gui_text_fixture.h"
#include "platform/online/global_state.h"
#include "schema/meta_game_global_state.h"
#include "schema/save_game.h"
#include "support/stand_in_game_mode.h"

#include <gtest/gtest.h>

namespace {

class StageSelect final : public GuiScreen {
public:
    bool is_stage_select_screen() const override { return true; }
};

// Lives at namespace scope so that the capture-free lambda given to topScreen can return its
// address.
StageSelect stageSelect;

// What a marker drew: its sprite's width (40 current, 30 visited, 20 not
// visited), its top, its alpha and whether a number was drawn over it.
struct Marker {
    float width = 0;
    float top = 0;
    uint8_t alpha = 0;
    bool numbered = false;
    // Comparing whole markers lets a test check all six in one assertion; the printer below is
    // what gtest shows when one differs.
    bool operator==(const Marker&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Marker& m)
{
    // The cast prints alpha as a number; a bare uint8_t would be streamed as a character.
    return out << "{" << m.width << ", " << m.top << ", " << int{m.alpha} << ", " << m.numbered << "}";
}

class GuiMapMarkers : public GuiTextFixture {
protected:
    void SetUp() override
    {
        GuiTextFixture::SetUp();
        // Returning from the base SetUp does not stop this one, so a skip there has to be checked
        // for here.
        if (IsSkipped()) return;
        marker = add_texture("GUI/test/marker", 1, 1)->Texture().get();
        add_sprite("GUI/test/current", 40, 40, "GUI/test/marker");
        add_sprite("GUI/test/visited", 30, 30, "GUI/test/marker");
        add_sprite("GUI/test/notVisited", 20, 20, "GUI/test/marker");
        std::vector<std::shared_ptr<GuiNodeData>> markers;
        for (int32_t i = 0; i < 6; ++i) {
            auto m = std::make_shared<GuiMapMarkerData>();
            m->name = String("marker" + std::to_string(i));
            m->stageIndex = i;
            // Markers stand 100 apart and the widest is 40, so dividing an x position by 100 gives
            // the stage index that markers() relies on.
            m->position = {static_cast<float>(i) * 100.0f, 100.0f};
            m->current.set_Path(String("GUI/test/current"));
            m->visited.set_Path(String("GUI/test/visited"));
            m->notVisited.set_Path(String("GUI/test/notVisited"));
            m->textData->font.set_Path(String("font"));
            markers.push_back(m);
        }
        map = container("map", markers);
        // The shared state is kept before it is replaced. The fresh one has no game mode, which is
        // the "outside a story" case until run_stage() is called.
        savedGlobal = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        savedSave = program::saveGame;
        // Half a second past a whole second: the bounce is at its height.
        gui_wall_clock::now = [] { return int64_t{15'000'000}; };
    }
    void TearDown() override
    {
        // After a skipped SetUp nothing was saved, and restoring the null pointers would wipe the
        // real global state and save game.
        if (!IsSkipped()) {
            gui_wall_clock::now = gui_wall_clock::local_time_ticks;
            online::set_GlobalState(savedGlobal);
            program::saveGame = savedSave;
            guiProgramLinks = GuiProgramLinks{};
        }
        GuiTextFixture::TearDown();
    }
    // Makes `stageId` the stage being run. The mode goes into the state SetUp installed, so it
    // disappears when TearDown puts the old one back.
    void run_stage(int32_t stageId)
    {
        auto mode = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
        mode->stageId = stageId;
        mode->difficultyId = 0;
        online::GlobalState()->gameMode = mode;
    }
    // One update and draw; what each marker drew, in stage order.
    std::vector<Marker> markers()
    {
        // Limits quads() to this draw, since a test may call markers() more than once.
        mark();
        // Passing the tree back in keeps the same node instances from one call to the next.
        tree = draw(map, {1, 1}, tree);
        // A marker that draws nothing keeps its zeros and so fails the comparison.
        std::vector<Marker> found(6);
        for (const BatchQuad& q : quads()) {
            if (q.texture != marker) continue;
            // The cast truncates: a left edge of 300 gives marker 3.
            Marker& m = found[static_cast<size_t>(q.left / 100.0f)];
            m.width = q.right - q.left;
            m.top = q.top;
            m.alpha = q.color.A;
        }
        // A number is centred on (23, 28) from its marker's corner.
        for (const BatchQuad& q : text_quads()) {
            const float centre = (q.left + q.right) / 2;
            // EXPECT_TRUE records a failure but carries on, so the range is tested again before it
            // is used as an index.
            EXPECT_TRUE(centre >= 0 && centre < 600) << centre;
            if (centre >= 0 && centre < 600) found[static_cast<size_t>(centre / 100.0f)].numbered = true;
        }
        return found;
    }
    // Works only after markers() has built the tree.
    GuiMapMarkerInstance& instance(int32_t i) const
    {
        return static_cast<GuiMapMarkerInstance&>(*tree->find_node_in_children("marker" + std::to_string(i)));
    }

    const fna::Texture* marker = nullptr;
    std::shared_ptr<GuiContainerData> map;
    std::shared_ptr<GuiNodeInstance> tree;
    std::shared_ptr<MetaGameGlobalState> savedGlobal;
    std::shared_ptr<SaveGame> savedSave;
};

TEST_F(GuiMapMarkers, OutsideAStoryTheFirstStageBouncesAndNoneIsReached)
{
    // The current marker's top is 100 plus the full bounce of 32; stages not reached are drawn at
    // half opacity, 127 of 255.
    const std::vector<Marker> expected = {{40, 132, 127, false}, {20, 100, 127, false}, {20, 100, 127, false},
                                          {20, 100, 127, false}, {20, 100, 127, false}, {20, 100, 127, false}};
    EXPECT_EQ(markers(), expected);
    EXPECT_EQ(instance(0).LocalSize(), Vec2(40, 40));
}

TEST_F(GuiMapMarkers, TheStagesUpToTheRunsAreVisitedAndNumbered)
{
    run_stage(3);
    // Stages 0 to 2 lie before the run's stage and are opaque and numbered. Stage 3 is opaque too,
    // but bounces and has no number.
    const std::vector<Marker> expected = {{30, 100, 255, true}, {30, 100, 255, true}, {30, 100, 255, true},
                                          {40, 132, 255, false}, {20, 100, 127, false}, {20, 100, 127, false}};
    EXPECT_EQ(markers(), expected);
    // The number shown is the stage index plus one.
    EXPECT_EQ(instance(0).stageNumber->_text, "1");
    EXPECT_EQ(instance(2).stageNumber->_text, "3");
}

TEST_F(GuiMapMarkers, TheStageSelectionShowsTheSavesUnlockedStages)
{
    run_stage(3);
    program::saveGame = std::make_shared<SaveGame>();
    guiProgramLinks.topScreen = [] { return static_cast<GuiScreen*>(&stageSelect); };
    // The run still decides which marker is current, so marker 3 bounces, but the new save has
    // only stage 0 unlocked and marker 3 is drawn at half opacity.
    const std::vector<Marker> expected = {{30, 100, 255, true}, {20, 100, 127, false}, {20, 100, 127, false},
                                          {40, 132, 127, false}, {20, 100, 127, false}, {20, 100, 127, false}};
    EXPECT_EQ(markers(), expected);
}

TEST_F(GuiMapMarkers, TheBounceFollowsTheWallClockAndAZeroFrequencyRests)
{
    gui_wall_clock::now = [] { return int64_t{12'500'000}; };  // a quarter of a bounce
    // 100 + 32 x sin(pi / 4) = 122.6, drawn at the whole pixel.
    EXPECT_EQ(markers()[0].top, 122.0f);
    // Changes the layout data under the existing tree; the next update reads the new frequency
    // without a rebuild.
    static_cast<GuiMapMarkerData&>(*map->childArray[0]).bounceFrequency = 0;
    EXPECT_EQ(markers()[0].top, 100.0f);
}

}  // namespace
