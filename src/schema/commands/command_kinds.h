#pragma once
// Every command kind, for the code that needs all of them at once (the
// family's registration, tests). Users of a few kinds include their group's
// header instead.

#include "schema/commands/camera_commands.h"
#include "schema/commands/character_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/level_commands.h"
#include "schema/commands/objective_commands.h"
#include "schema/commands/spawn_commands.h"
