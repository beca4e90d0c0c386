// The small training and tutorial kinds: the training options and the
// forced onboarding-tutorial step.
#include "gameplay/game.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/camera_commands.h"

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
    set_kind<FunctionData::force_onboarding_tutorial_mode, run_force_onboarding_tutorial_mode>(table);
}

}  // namespace scripting
