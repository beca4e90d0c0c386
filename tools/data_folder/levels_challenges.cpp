/*
 * Builds the levels, tiers and difficulty of three challenges out of the story's level pieces.
 * Each level pairs a permanent group holding the challenge director with scenes that end the
 * challenge and then the level. Two of them reuse a story-like fight followed by a winning scene,
 * while the third runs on a single timeline whose late keyframes stand for the time to survive.
 * Tiers refer to the levels by path, so the paths used there and in the registered records must
 * agree.
 */
#include "data_folder/levels_challenges.h"

#include "data_folder/enemies.h"
#include "data_folder/levels.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/level_data.h"

namespace levels_challenges {

namespace {

using ObjectPtr = std::shared_ptr<LevelObject>;
using Function = std::shared_ptr<FunctionData>;
using Rule = LevelObject::ChallengeRuleEnum;

// The frames between two keyframes of the sample's timelines.
const int32_t keyframeFrames = LevelObject::Timeline().frameDuration;

// The challenge's rules and score, on a group of its own that lasts the level.
std::shared_ptr<LevelObject::Group> director(std::vector<Rule> rules, int32_t score)
{
    // The start and maximum scores are equal, so the score begins full. With the timer rule it is
    // also the clock: 90 * 60 gives 5400 frames to count down. An empty rule list leaves the score
    // without a timer.
    auto made = std::make_shared<LevelObject::ChallengeDirector>();
    made->name = "challenge";
    made->challengeRuleArray = Array<Rule>::from(rules);
    made->startScore = score;
    made->maxScore = score;
    return levels::group("challenge", {made}, LevelObject::Group::GroupTypeEnum::permanent);
}

// The scene after the challenge's goal is met: the challenge is won, which
// stops its clock, and the level ends.
std::shared_ptr<LevelObject::Group> challenge_won()
{
    // Ending the challenge takes time 0 and the transition time 1, so the win is settled before
    // the level is left.
    return levels::group("won", {levels::timeline("won", {std::make_shared<FunctionData::end_challenge>(),
                                                          std::make_shared<FunctionData::transition>()})});
}

std::shared_ptr<LevelData> clock_race()
{
    // The trigger must be one of the street's fights, because the level borrows the street decor
    // and its lock zones.
    auto street = levels::fight("street", levels::streetFights[0],
                                {levels::enemy_spawner(enemies::punkPath, 32, 1), levels::enemy_spawner(enemies::punkPath, 33, 3)},
                                {levels::start_grid(4, 2)});
    return levels::level(levels::stage1DecorPath, {director({Rule::timer}, clockRaceFrames), street, challenge_won()});
}

// Every enemy comes at once, and the challenge is won once the time is up
// however the fight stands.
std::shared_ptr<LevelData> hold_out()
{
    auto waiting = levels::timeline("hold", {std::make_shared<FunctionData::spawn_character>(),
                                             std::make_shared<FunctionData::end_challenge>(),
                                             std::make_shared<FunctionData::transition>()});
    // Keyframe times are in keyframe units, so the frames are divided by the length of one unit;
    // the division drops any remainder. The spawn stays at time 0, the win moves to the end of the
    // 2400 frames, and the transition follows one unit later. The indexes rely on the order of the
    // three steps above.
    waiting->keyframeArray[1]->set_Time(holdOutFrames / keyframeFrames);
    waiting->keyframeArray[2]->set_Time(holdOutFrames / keyframeFrames + 1);
    // There is no trigger and no camera lock here: the enemies come in as the scene starts, at x
    // 16 to 20, ahead of the players' start at 4.
    auto hold = levels::group("hold", {waiting, levels::start_grid(4, 2), levels::enemy_spawner(enemies::punkPath, 16, 1),
                                       levels::enemy_spawner(enemies::kniferPath, 18, 3), levels::enemy_spawner(enemies::lookoutPath, 20, 2)});
    return levels::level(levels::stage1DecorPath, {director({}, holdOutFrames), hold});
}

std::shared_ptr<LevelData> bruiser()
{
    auto street = levels::fight("street", levels::streetFights[0],
                                {levels::enemy_spawner(enemies::bruiserPath, 32, 2), levels::enemy_spawner(enemies::punkPath, 33, 1)},
                                {levels::start_grid(4, 2)});
    // With no rules given, the score of 1 is not a time limit; winning the fight is what leads to
    // the last scene.
    return levels::level(levels::stage1DecorPath, {director({}, 1), street, challenge_won()});
}

std::shared_ptr<MetaGameConfigData::ChallengeTier> tier(std::vector<const char*> levelPaths)
{
    auto made = std::make_shared<MetaGameConfigData::ChallengeTier>();
    made->stageArray = Array<std::shared_ptr<MetaGameConfigData::Stage>>(static_cast<int32_t>(levelPaths.size()));
    // Stages keep the order of the paths, and that position is the challenge's number within its
    // tier.
    for (size_t i = 0; i < levelPaths.size(); ++i) made->stageArray[static_cast<int32_t>(i)] = levels::stage(levelPaths[i]);
    return made;
}

}  // namespace

textures::Art art()
{
    using sample_stage::asset;
    // Only the levels are registered here; the decor they name by path comes from levels::art().
    textures::Art all;
    all.records = {asset<LevelData>(clockRacePath, clock_race()), asset<LevelData>(holdOutPath, hold_out()),
                   asset<LevelData>(bruiserChallengePath, bruiser())};
    return all;
}

std::vector<std::shared_ptr<MetaGameConfigData::ChallengeTier>> challenge_tiers()
{
    // The first entry is tier 1, as the story holds tier 0. Reordering tiers or paths would also
    // pair the challenges with each other's name texts, which are keyed by tier and stage.
    return {tier({clockRacePath, holdOutPath}), tier({bruiserChallengePath})};
}

std::shared_ptr<DifficultySettings> challenge_difficulty()
{
    auto made = std::make_shared<DifficultySettings>();
    made->continues = 0;
    return made;
}

}  // namespace levels_challenges
