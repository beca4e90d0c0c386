#pragma once
// Run-time records of levels that a game dump holds: the survival campaign of
// a survival run and the decor instance of the gameplay view. Their members
// come with the level records' family; until then each writes an empty
// message and reading one skips its fields.

#include "persistence/record.h"

class SurvivalCampaign {};
KEX_CLASS(SurvivalCampaign)

class DecorInstance {};
KEX_CLASS(DecorInstance)
