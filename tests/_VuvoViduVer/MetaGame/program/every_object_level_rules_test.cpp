// The every-object level (data_folder/levels_every_object.h) read from the
// folder the data tool writes and stepped as the program steps it, for the
// objects' own rules: a player pressing pickup over the apple eats it; the
// barrel's press plays its hit feedbacks as hits on the barrel, and its
// blowing plays the destroyed feedback with the barrel's own sound.
#include "data_folder/levels_every_object.h"
#include "data_folder/sample_stage_objects.h"
#include "data_folder/sample_stage_play.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/scripting/command_table.h"
#include "platform/online/global_state.h"
#include "schema/destroyable_object_data.h"
#include "schema/weapon_data.h"
#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Inputs = sample_stage::FrameInputs;

// The level with one player, started and current on the thread.
std::shared_ptr<GameState> start_level(const std::string& data)
{
    // The folder is opened first because the mode is then read from it by path. The shared state
    // is built from that mode for one player, and it is set before the GameState is initialized.
    open_sample_folder(data);
    scripting::install();
    const auto mode = asset_cache::get<GameMode>(String(levels_every_object::gameModePath));
    online::set_GlobalState(sample_stage::start_state(mode, 1, 1234));
    auto state = std::make_shared<GameState>();
    state->initialize(true);
    return state;
}

// Builds a fresh, zeroed set of records on each call. Only slot 0, the one player of start_level,
// can carry the bit, so passing false gives a frame with nothing pressed.
Inputs pickup_pressed(bool down)
{
    Inputs inputs{};
    if (down) inputs[0].set(com_to_meta_game::PlayerFrameInputs_s::pickupThrowBit);
    return inputs;
}

// Finds a pickup on the level's list by the path of its data, compared as text; the first match
// wins. Null means that no such pickup is on the list, which is how the test sees that the apple
// is gone.
std::shared_ptr<PickupInstance> lying(const LevelState& level, const char* path)
{
    for (const std::shared_ptr<PickupInstance>& pickup : level.pickupList)
        if (pickup->pickupDataRef.Path().str() == path) return pickup;
    return nullptr;
}

// The data folder is written once for the suite, while each test plays it in a fresh process of
// its own. The members are static so that the tests' captureless lambdas can read them.
class EveryObjectLevelRules : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = std::make_unique<TempFolder>();
        data = write_sample_folder(*root);
    }
    static void TearDownTestSuite() { root.reset(); }
    static inline std::unique_ptr<TempFolder> root;
    static inline std::string data;
};

TEST_F(EveryObjectLevelRules, APlayerPressingPickupOverTheAppleEatsItAndLeavesItOffTheGround)
{
    run_in_fresh_process([] {
        const std::shared_ptr<GameState> state = start_level(data);
        const std::shared_ptr<LevelState> level = state->get_ActiveLevelState();
        const std::shared_ptr<PickupInstance> apple = lying(*level, sample_stage::applePath);
        // A failed ASSERT returns from this lambda, so the apple's position is not read through a
        // null pointer further down.
        ASSERT_TRUE(apple);
        const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
        ASSERT_TRUE(player);
        // Past the level's start, when the player stands under its control.
        for (int32_t frame = 0; frame < 120; ++frame) state->advance_one_frame(pickup_pressed(false), true);
        // Standing on the apple, hurt.
        player->sprite->position = FixVec3(apple->position.x, Fix(), apple->position.z);
        // Leaves room for the whole meal below the maximum: with a maximum of 100, life starts at
        // 75 and the apple's 10 brings it to 85.
        player->life = player->get_MaxLife() - Fix::from_int(25);
        const Fix hurt = player->life;
        const int32_t count = level->pickupList.Count();
        // A frame without the press comes first, to show that standing there is not enough. It
        // also makes the pickup bit go from clear to set on the next frame.
        state->advance_one_frame(pickup_pressed(false), true);
        EXPECT_TRUE(lying(*level, sample_stage::applePath)) << "no press, no meal";
        state->advance_one_frame(pickup_pressed(true), true);
        EXPECT_FALSE(lying(*level, sample_stage::applePath));
        // The count was taken before both frames, so one fewer means that nothing else joined or
        // left the list on balance.
        EXPECT_EQ(level->pickupList.Count(), count - 1);
        EXPECT_EQ(player->life, hurt + Fix::from_int(10)) << "the apple's life";
        EXPECT_EQ(player->heldPickup, nullptr) << "food is not held";
        // The game's globals let go of the state and the character before the asset cache shuts
        // down.
        game::state = nullptr;
        game::character = nullptr;
        asset_cache::shutdown();
    });
}

// What the simulation played on the barrel.
std::vector<std::string>& played()
{
    // One list for all the recording lambdas, which capture nothing. Lines stand in the order the
    // feedbacks were played.
    static std::vector<std::string> lines;
    return lines;
}

// Starts from a default table and replaces four entries with recorders that only write lines. It
// must run before the level starts if feedbacks from the first frames are to be seen.
void record_feedbacks()
{
    FeedbackLinks links;
    links.playForHit = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* receiver, PhysicalObjectBase* source,
                          Vec3 position, float, float, float, const String&) {
        // Only hits received by a destroyable object are kept. A null receiver is dropped too,
        // since the cast of a null pointer is null.
        if (!dynamic_cast<DestroyableObjectInstance*>(receiver)) return;
        const bool fromThePress = dynamic_cast<HazardInstance*>(source) != nullptr;
        // Both bounds are exclusive: an x of 25 counts as at the barrel, an x of 20 as elsewhere.
        const bool atTheBarrel = position.x > 20 && position.x < 30;
        played().push_back("hit " + feedback.Path().str() + (fromThePress ? " from the press" : " from elsewhere") +
                           (atTheBarrel ? " at the barrel" : " elsewhere"));
    };
    links.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object, float) {
        if (dynamic_cast<DestroyableObjectInstance*>(object)) played().push_back("on " + feedback.Path().str());
    };
    links.playOnPhysicalObjectWithSound = [](AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* object, float,
                                             const String& sound) {
        // The sound is part of the line, so a destroyed feedback played without its sound gives a
        // different text and fails the comparison.
        if (dynamic_cast<DestroyableObjectInstance*>(object))
            played().push_back("on " + feedback.Path().str() + " sounding " + sound.str());
    };
    links.playAtPosition = [](AssetRef_s<FeedbackData>& feedback, Vec3 position, float) {
        // This entry gets no object, so the place is the only way to tie the feedback to the
        // barrel.
        if (position.x > 20 && position.x < 30) played().push_back("at " + feedback.Path().str());
    };
    feedback_links::install(links);
}

TEST_F(EveryObjectLevelRules, TheBarrelsPressPlaysItsHitFeedbacksAsHitsAndItBlowsWithItsOwnSound)
{
    run_in_fresh_process([] {
        record_feedbacks();
        const std::shared_ptr<GameState> state = start_level(data);
        std::shared_ptr<DestroyableObjectInstance> barrel;
        // Picks the destroyable object by its place past x 20. The loop does not stop at a match,
        // so the last one would win if there were several.
        for (const std::shared_ptr<PhysicalObjectBase>& object : state->get_ActiveLevelState()->physicalObjectList)
            if (auto found = std::dynamic_pointer_cast<DestroyableObjectInstance>(object); found && found->X() > 20) barrel = found;
        ASSERT_TRUE(barrel);
        // Stops right after the step that sets the timer, so the list then holds only what was
        // played up to the knock. The limit of 240 frames ends the loop if the press never hits.
        for (int32_t frame = 0; frame < 240 && barrel->willBlowTimer == 0; ++frame)
            state->advance_one_frame(pickup_pressed(false), true);
        ASSERT_NE(barrel->willBlowTimer, 0) << "the press knocked the barrel";
        // The expected paths come from default-built data, so they follow the defaults of the
        // schema rather than being written out here.
        const std::string bounce = WeaponData().bounceFeedback.Path().str();
        const std::string hitFeedback = CharacterData::Hit().feedbackDataRef.Path().str();
        EXPECT_EQ(played(), (std::vector<std::string>{"hit " + bounce + " from the press at the barrel",
                                                      "hit " + hitFeedback + " from the press at the barrel"}))
            << "its own feedback, then the hit's, both for the hit";
        // Drops the lines of the knock, so the next check sees only what follows it.
        played().clear();
        for (int32_t frame = 0; frame < 120; ++frame) state->advance_one_frame(pickup_pressed(false), true);
        const std::string destroyed = DestroyableObjectData().destroyedFeedbackRef.Path().str();
        std::vector<std::string> onTheBarrel;
        // Hits and feedbacks at a position may also be recorded in these frames; only the lines
        // for feedbacks played on the object itself are compared.
        for (const std::string& line : played())
            if (line.starts_with("on ")) onTheBarrel.push_back(line);
        // A list of exactly one line: the feedback must play once, with this sound.
        EXPECT_EQ(onTheBarrel, (std::vector<std::string>{"on " + destroyed + " sounding " +
                                                         levels_every_object::barrelBlowsSound}));
        game::state = nullptr;
        game::character = nullptr;
        asset_cache::shutdown();
    });
}

}  // namespace
