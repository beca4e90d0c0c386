#pragma once
// The data record kinds that assets are cached under: the asset types that
// persisted records reference (the global assets record, the meta-game
// configuration and every other family), including the character and
// animated-sprite kinds of the dependency walk's playable-character rule.
// Each is declared with its record family under schema/.

#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/decor_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/extras_screen_data.h"
#include "schema/feedback_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/hazard_data.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/localization_data.h"
#include "schema/meta_font.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/robot_data.h"
#include "schema/sprite_data.h"
#include "schema/sprite_drawer_data.h"
#include "schema/survival/survival_config_data.h"
