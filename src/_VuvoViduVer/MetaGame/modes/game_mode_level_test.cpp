#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"

#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "core/random_generator.h"

namespace {

using LevelTest = GameMode::LevelTest;

}  // namespace

// One record for every call: the simulation asks for it inside its frames
// (a special's life cost), which must not allocate. Nothing writes it.
std::shared_ptr<DifficultySettings> LevelTest::get_difficulty_settings() const
{
    static const std::shared_ptr<DifficultySettings> settings = [] {
        auto made = std::make_shared<DifficultySettings>();
        made->continues = 9;
        return made;
    }();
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
    seed = utils::random.Next(0, 2147483647);
    program::reset_game(false, true, false, false);
}
