/*
 * Gives the level-test mode its fixed settings, treats two such modes as equal when their level
 * paths match, and restarts the game with a fresh seed.
 */
#include "_VuvoViduVer/MetaGame/game_mode_level_test.h"

#include "_VuvoViduVer/MetaGame/program_session.h"
#include "core/random_generator.h"

namespace {

using LevelTest = GameMode::LevelTest;

}  // namespace

std::shared_ptr<DifficultySettings> LevelTest::get_difficulty_settings() const
{
    auto settings = std::make_shared<DifficultySettings>();
    settings->continues = 9;
    return settings;
}

int32_t LevelTest::ScoreForExtraContinue() const
{
    return DifficultySettings().scoreForExtraContinue;
}

bool LevelTest::internal_equal_to(const GameMode& other) const
{
    return levelDataRef.Path() == static_cast<const LevelTest&>(other).levelDataRef.Path();
}

void LevelTest::reset()
{
    // The seed is drawn before reset_game so that it is in place when the restart begins.
    seed = utils::random.Next(0, 2147483647);
    program::reset_game(false, true, false, false);
}
