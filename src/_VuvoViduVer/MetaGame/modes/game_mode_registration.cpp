/*
 * Makes the game modes and their enums known to reflection and to the proto serializer, using one
 * shared type list for the definitions and both registrations, and gives the simulation its way to
 * read a survival run.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_registration.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"
#include "_VuvoViduVer/MetaGame/modes/survival_links.h"
#include "gameplay/survival/survival_facade.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// A type added here is defined, reflected and registered for proto in one step. A new mode needs
// its nested enums listed as well, since each is an entry of its own.
#define KEX_GAME_MODE_TYPES                                                                                            \
    GameMode::Versus, GameMode::Versus::StateEnum, GameMode::LevelTest, GameMode::Survival,                            \
        GameMode::Survival::StateEnum, GameMode::Survival::BonusEnum, GameMode::ChallengeOrCampaign,                   \
        GameMode::ChallengeOrCampaign::ModeEnum, GameMode::ChallengeOrCampaign::StateEnum, GameMode::Training,         \
        GameMode::Training::StateEnum, GameMode::Training::ModeEnum

KEX_DEFINE_TYPES(KEX_GAME_MODE_TYPES)

void register_game_mode_record_types()
{
    reflection::register_types<KEX_GAME_MODE_TYPES>();
    // The simulation reads a survival run through this reader, as the mode's class lives here.
    game::survivalRunReader = program::read_survival_run;
}

// Expands the same list as the record registration, so the two cannot drift apart.
void register_game_mode_proto_types()
{
    register_proto_types<KEX_GAME_MODE_TYPES>();
}
