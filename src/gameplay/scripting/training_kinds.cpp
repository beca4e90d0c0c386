// The small training and tutorial kinds: the training options, the lesson
// cleared and the forced onboarding-tutorial step.
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/camera_commands.h"
#include "schema/game_mode.h"

namespace scripting {
namespace {

void run_set_training_options(FunctionData::set_training_options& kind, FunctionContext_s&)
{
    if (!game::state) return;
    game::state->trainingInfiniteSpecial = kind.infiniteSpecial;
    game::state->trainingInfiniteStars = kind.infiniteStars;
    game::state->trainingInvincibleNPC = kind.invincibleNPC;
    game::state->trainingDumyAi = kind.dummyAI;
}

// The mode records the lesson in the save game and plays its music: the
// live game's step does it, never a quiet copy.
void run_set_training_cleared(FunctionData::set_training_cleared&, FunctionContext_s&)
{
    if (game::isQuietMode) return;
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    if (mode && mode->Kind() == GameModeEnum::Training) game_program_links::get().setLessonCleared();
}

void run_force_onboarding_tutorial_mode(FunctionData::force_onboarding_tutorial_mode& kind, FunctionContext_s&)
{
    if (!game::state || !game::OnboardingTutorialsEnabled()) return;
    game::state->onboardingTutorialMode = kind.value;
    game::state->onboardingTutorialTimer = kind.duration;
}

}  // namespace

void add_training_kinds(function_kinds::Table& table)
{
    set_kind<FunctionData::set_training_options, run_set_training_options>(table);
    set_kind<FunctionData::set_training_cleared, run_set_training_cleared>(table);
    set_kind<FunctionData::force_onboarding_tutorial_mode, run_force_onboarding_tutorial_mode>(table);
}

}  // namespace scripting
