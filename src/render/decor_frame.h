#pragma once
// One decor frame in the view, over the run-time instance of the shown
// level's decor: the update (modifiers, trimming the dynamic lists back to
// the decor's own arrays, the scrollers with their shown copies appended,
// the visible emitters near the cameras, procedural sprite animations, the quake's end),
// the hand-off of visible, unculled sprites to the view's lists (walking the
// sprites from the last, so equal depths reach the view in reverse tree
// order), the shadow-mask zones, quakes and music events.
//
// Quakes and music events act on the view's current instance of the
// current level's decor (GameDrawer::get_decor_instance) and do nothing
// without a view or a decor; a music cue for ids no modifier or sprite names
// changes nothing. Main thread, inside the frame draw; the dynamic lists and
// the view's drawables keep their storage.

#include "core/fix.h"
#include "schema/decor/decor_instance.h"

class GameDrawer;

namespace decor_frame {

void update(DecorInstance& instance, float dt);
void add_sprites_to_drawing_context(DecorInstance& instance, GameDrawer& view);
// The decor's noShadow zones with a polygon, whatever their activity.
void add_zones_to_drawing_context(DecorData& decor, GameDrawer& view);
// Adds the amount to the next update's quake.
void play_quake(Fix amount);
void handle_music_event(int32_t id);

}  // namespace decor_frame
