// The facade's queries on the current thread's game: uids and look-ups,
// the enumerators, planes and hit windows, transition lengths, remaining
// players, and the reward thresholds with the continues and stars they give.
#include "gameplay/characters/character.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/player_rewards.h"
#include "support/alloc_counter.h"
#include "support/running_level.h"

#include <vector>

namespace {

class GameFacade : public RunningLevel {};

// Uids come back in walk order, unsorted, so comparing the vector checks the order of the objects
// as well as which ones are present.
std::vector<uint32_t> all_uids()
{
    std::vector<uint32_t> uids;
    for (auto walk = game::AllPhysicalObjects().GetEnumerator(); walk.MoveNext();) uids.push_back(walk.Current()->uid);
    return uids;
}

TEST_F(GameFacade, UidsStartAtOneAndZeroNamesNothing)
{
    auto hazard = add_object<HazardInstance>();
    EXPECT_EQ(hazard->uid, 1u);
    // The hazard stays in the level while its uid is 0, so a plain search by uid would match it;
    // the look-up has to treat 0 as no object at all.
    hazard->uid = 0;
    EXPECT_EQ(game::get_physical_object_from_uid(0), nullptr);
}

TEST_F(GameFacade, TheObjectWalkYieldsCharactersThenObjectsWithoutAllocating)
{
    auto first = add_object<HazardInstance>();
    auto second = add_object<HazardInstance>();
    EXPECT_EQ(all_uids(), (std::vector<uint32_t>{first->uid, second->uid}));
    // Only the list is emptied; the local pointer keeps the first hazard for adding back below. It
    // was made before both characters and still comes after them in the walk, so the order follows
    // the lists, not the age of the objects.
    level->physicalObjectList.Clear();
    auto player = add_object<Character>();
    // A player id of 0 makes this character a player. The next one keeps its default id and is
    // left out of the player count.
    player->playerId = 0;
    auto enemy = add_object<Character>();
    EXPECT_EQ(all_uids(), (std::vector<uint32_t>{player->uid, enemy->uid}));
    level->physicalObjectList.Add(first);
    EXPECT_EQ(all_uids(), (std::vector<uint32_t>{player->uid, enemy->uid, first->uid}));
    EXPECT_EQ(game::get_physical_object_from_uid(first->uid), first);
    EXPECT_EQ(game::PlayerCharacterCount(), 1);

    // Counting starts only here because the vectors built by all_uids allocate. The two walks then
    // visit three objects and one player, 4 in all.
    AllocationCounter counter;
    int32_t walked = 0;
    for (auto walk = game::AllPhysicalObjects().GetEnumerator(); walk.MoveNext();) ++walked;
    for (auto walk = game::PlayerCharacters().GetEnumerator(); walk.MoveNext();) ++walked;
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(walked, 4);
}

TEST_F(GameFacade, PlanesAndHitWindows)
{
    EXPECT_EQ(game::get_clothest_plane_id(0.6f), 0);
    EXPECT_EQ(game::get_clothest_plane_id(-0.7f), 2);
    AnimatedSpriteData::Animation animation;
    std::vector<AnimatedSpriteData::Box_s> boxes;
    // The boxes are stored out of time order, so the ids below are array indexes, not ranks in
    // time: id 0 starts at 10, id 1 at 4 and id 2 at 8.
    for (const int32_t time : {10, 4, 8}) {
        AnimatedSpriteData::Box_s box;
        box.time = time;
        box.duration = 2;
        boxes.push_back(box);
    }
    animation.boxArray = Array<AnimatedSpriteData::Box_s>::from(boxes);
    EXPECT_EQ(game::get_next_hit_id(animation, 3), 1);
    // The next hit must start strictly later than the given time: the box at 10 does not count for
    // time 10, and no other starts after it.
    EXPECT_EQ(game::get_next_hit_id(animation, 10), -1);
    EXPECT_EQ(game::get_hit_id(animation, 9), 2);
    // Time 7 falls in a gap: the box at 4 lasts 2 and is over, and the one at 8 has not begun.
    EXPECT_EQ(game::get_hit_id(animation, 7), -1);
    EXPECT_EQ(game::get_combo_bonus(5), 0);
    EXPECT_EQ(game::get_combo_bonus(6), 2);
    EXPECT_EQ(game::get_combo_bonus(24), 16);
}

TEST_F(GameFacade, QuickLoadingFreeTrainingHalvesTheTransition)
{
    root->graphics->nextLevelTransitionDuration = 61;
    EXPECT_EQ(game::NextLevelTransitionDuration(), 61);
    mode->freeTraining = true;
    mode->quickLoading = true;
    // Half of 61 is rounded down to 30.
    EXPECT_EQ(game::NextLevelTransitionDuration(), 30);
}

TEST_F(GameFacade, AtLeastOnePlayerAlwaysRemains)
{
    state->playerStateArray = Array<PlayerState_s>(2);
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(2);
    // Neither fresh entry has a character or a continue set by the test, yet the answer is 1, not
    // 0.
    EXPECT_EQ(game::RemainingPlayerCount(), 1);
    for (PlayerState_s& player : state->playerStateArray) {
        player.innerPlayableIndex = 1;
        player.continues = 1;
    }
    EXPECT_EQ(game::RemainingPlayerCount(), 2);
    // The second player still holds a continue, so the playable index alone takes it out of the
    // count.
    state->playerStateArray[1].innerPlayableIndex = 0;
    EXPECT_EQ(game::RemainingPlayerCount(), 1);
}

TEST_F(GameFacade, TheNextRewardThreshold)
{
    struct Case {
        int32_t continueStep, starStep, starIncrement, score, next;
    };
    // The next threshold lies strictly above the score. Continues come at multiples of their step,
    // so 1000 with step 500 gives 1500. The gap between stars grows by the increment each time:
    // 300, then 300 + 400 = 700, 700 + 500 = 1200 and 1200 + 600 = 1800. With an increment of -200
    // the sequence goes 300, 400, 300 and never reaches 1000, so the answer is 0.
    for (const Case c : {Case{500, 0, 0, 1000, 1500}, Case{0, 300, 100, 1000, 1200}, Case{0, 300, 100, 1200, 1800},
                         Case{0, 300, 100, 0, 300}, Case{0, 0, 0, 1000, 0},
                         // thresholds that stop rising or leave Int32 give nothing more
                         Case{0, 300, -200, 1000, 0}, Case{0, 2000000000, 100000000, 2000000000, 0},
                         Case{2000000000, 0, 0, 2100000000, 0}}) {
        mode->scoreForExtraContinue = c.continueStep;
        mode->scoreForExtraStar = c.starStep;
        mode->scoreForExtraStarInc = c.starIncrement;
        EXPECT_EQ(game::get_score_for_next_extra_continue_or_star(c.score), c.next)
            << c.continueStep << " " << c.starStep << " " << c.starIncrement << " " << c.score;
    }
}

TEST_F(GameFacade, CrossedThresholdsGiveContinuesUpToNineOrStars)
{
    mode->scoreForExtraContinue = 1000;
    PlayerState_s player;
    player.continues = 8;
    player.score = 500;
    // Going from 500 passes at least the thresholds 1000 and 2000, but 8 continues leave room for
    // one more. The result counts what was given, not what was crossed.
    EXPECT_EQ(player_rewards::apply_continues_or_stars_gained(player, 2500), 1);
    EXPECT_EQ(player.continues, 9);

    // A step of 0 turns the continues off, which leaves the star thresholds to pay out.
    mode->scoreForExtraContinue = 0;
    mode->scoreForExtraStar = 300;
    mode->scoreForExtraStarInc = 100;
    PlayerState_s starred;
    // The thresholds 300, 700 and 1200 each give a star; reaching the last one exactly is enough.
    EXPECT_EQ(player_rewards::apply_continues_or_stars_gained(starred, 1200), 3);
    EXPECT_EQ(starred.starCount, 3);
}

TEST(PlayerRunState, BonusArraysCompareByContent)
{
    PlayerState_s a;
    PlayerState_s b;
    a.bonusIdArray = Array<int32_t>{1, 2};
    // A separate array with the same numbers: comparing the references would call the two states
    // different, and the write below leaves the first state's array alone.
    b.bonusIdArray = Array<int32_t>{1, 2};
    EXPECT_TRUE(a.is_equal_to(b));
    b.bonusIdArray[1] = 3;
    EXPECT_FALSE(a.is_equal_to(b));
}

}  // namespace
