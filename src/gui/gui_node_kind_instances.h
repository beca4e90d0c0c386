#pragma once
// Every run-time node kind, for the files that need them all (registration,
// tests of the whole family).

#include "gui/gui_animated_sprite_instance.h"
#include "gui/gui_button_face_instance.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_quad_instance.h"
#include "gui/gui_sprite2s_instance.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_stage_instance.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_textured_quad_instance.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_image_spinner_instance.h"
#include "gui/gui_map_marker_instance.h"
#include "gui/gui_particle_emitter_instance.h"
