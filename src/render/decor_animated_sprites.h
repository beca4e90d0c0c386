#pragma once
// The decor's animated sprites (DecorObject::SpriteAnimation): each plays an
// animated-sprite asset through its own AnimatedSprite, made on the first
// update after a session start. A plain one cycles through its names (or
// replays animation 0); an interactive one rests on "Idle", rolls away
// ("Start", "Roll", "Active...") when a character of the level comes within
// reach, may fall into an active hole zone, hides once it has left the view
// and comes back to rest after the cooldown, once its rest place is out of
// view. It is never culled and draws at its own place (no group
// displacement, quake or rotation).
//
// Presentation only: floats, utils::random; it reads the level's characters
// and zones, never writes the game state. Frame commands are the game's,
// run by its step alone: the decor plays its frames without them, and a
// sprite whose asset has some logs one data error when its instance is made. While the sprite is not visible
// the view is taken away during its plays and animation steps, so a hidden
// sprite's frame effects stay silent. Main thread, inside the decor update
// and the view's drawing; a steady frame allocates nothing.

#include "schema/decor/decor_instance.h"
#include "sprites/render_style_enum.h"

class GameDrawer;

namespace decor_animated_sprites {

// Plays the named animation (or the animation of index id when name is
// null, or the current one when id is -1) from frame 0; nothing before the
// first update made the instance.
void internal_play_animation(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, const String& name,
                             int32_t id, bool loop);
// The scripting's switch: the procedural animations' switch, then the
// named animation once.
void play_animation(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, const String& name, bool reset);
// One decor frame of dt seconds.
void update(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, float dt);
// After a decor quake: one of the asset's animations whose name starts
// with "QUAKE" (any case), chosen by utils::random, played once.
void play_quake_animation(DecorObject::SpriteAnimation& sprite, DecorInstance& instance);
// A music cue for the sprite's musicSyncId: the current animation once
// again from frame 0, and its animations enabled.
void restart_on_music_event(DecorObject::SpriteAnimation& sprite, DecorInstance& instance);
void draw(DecorObject::SpriteAnimation& sprite, DecorInstance& instance, const GameDrawer& view, RenderStyleEnum style,
          bool flag);

}  // namespace decor_animated_sprites
