#pragma once
// The data record kinds that the persistence core itself names: the asset
// types referenced by the global assets record, and the character and
// animated-sprite kinds of the dependency walk's playable-character rule.
// Each is declared with its record family under schema/.

#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/feedback_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/level_object.h"
#include "schema/localization_data.h"
#include "schema/meta_font.h"
#include "schema/sprite_data.h"
