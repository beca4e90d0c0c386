#pragma once
// AnimatedParticlesManager::ParticleSprite: one slot of a particle pool, an
// animated sprite with a life in 1/60 s ticks, a velocity, a motion
// behaviour, a fade and a colour mode. Free while life < 0. Presentation
// only: nothing here reads or changes the game state apart from the
// simulation's gravity, and random choices come from utils::random.
//
// Drawing keeps what it reads of the frame shown (the layers' sprites and
// textures, the frame's bounds) until the frame or the asset cache's
// version changes, and sends its quads to the process's quad run
// (sprite_quad_run.h), so a frame full of particles draws in a few runs.
//
// Main thread only.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/framework_math.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "render/animated_sprite.h"
#include "render/render_style_enum.h"
#include "render/shown_frames.h"
#include "render/sprite_quad_run.h"
#include "schema/particle_vocabulary.h"

#include <cstdint>

class GameDrawer;

class AnimatedParticlesManager::ParticleSprite : public AnimatedSprite {
public:
    bool onGameplayPlane = true;
    int32_t life = -1;  // ticks left
    int32_t lifeMax = 0;
    FadeEnum fadeType = FadeEnum::none;
    BlendEnum colorize = BlendEnum::premultiply;
    Vec2 scale{1.0f, 1.0f};
    Color_s color = Color_s::white;
    Vec3 velocity;  // world units per tick
    BehaviorEnum behavior = BehaviorEnum::none;
    float simSpeed = 1.0f;
    float angle = 0;  // radians
    bool alignToVel = false;
    float dt_reminder = 0;  // seconds not yet stepped

    bool IsLive() const { return life >= 0; }

    // A freshly taken slot showing `sprite` (angle is kept).
    void reset(const AssetRef_s<AnimatedSpriteData>& sprite);
    // Stores the colour converted for its blend mode (premultiplied, additive
    // as alpha 0) and the mode the drawing uses.
    void set_color(Color_s value, BlendEnum blend);
    // Plays animation a (negative: one drawn at random) from the current
    // frame; life becomes lifeMax, or the animation's length when lifeMax is
    // not above 0.
    void set_animation(int32_t a);
    // Steps the particle by dt x simSpeed in whole ticks; `index` is its slot
    // (it phases the leaves and firefly motions), gravity the simulation's.
    void update(int32_t index, float dt, float gravity);

    // 0 on the gameplay plane, else the depth of the position.
    float ZPlane() const;
    // What culling reads of the view and the gameplay configuration, taken
    // once for a pool's listing.
    struct CullView {
        fna::Matrix viewProj;
        bool affine = true;          // w stays 1: nothing to divide by
        bool perspective3d = false;  // world positions show as they are
    };
    static CullView cull_view(const GameDrawer& view);

    // Outside the view's frame this frame.
    bool IsCulled() const;
    // IsCulled through a view taken before: the same answer, up to float
    // rounding exactly on the frame's edge.
    bool culled_in(const CullView& view);
    // The sprite's bounds (as AnimatedSprite's) from the frame shown.
    BoundingBox2d_s Bounds() const override;
    // The drawing scale with the perspective of the particle's depth.
    Vec2 get_render_scale() const;
    // The fade of the remaining life, from 1 down to 0 or up, per fadeType.
    float fade_factor() const;

    // Faded by its life, in the colour mode of its blend; nothing in the
    // shadow pass.
    void draw(RenderStyleEnum style, bool flag) override;

    // Most tick steps one update call runs for a particle; time beyond is
    // dropped, so odd time factors from data never stall a frame.
    static constexpr int32_t maxTicksPerUpdate = 60;

private:
    // What the particle plays and shows. The animation record is kept while
    // dataRef holds the same asset at the asset cache's version and the
    // animation id is the same; the frame's look-up while, in addition, the
    // frame is the same and the look-up's slot still holds it. Every check is
    // a comparison, so a particle asks no lock, hash or string per use.
    struct Showing {
        AnimatedSpriteData* data = nullptr;
        uint32_t version = 0;
        int32_t animationId = -1;
        bool valid = false;
        std::shared_ptr<Animation_t> animation;
        const Frame_t* frames = nullptr;  // the record's frames
        int32_t length = 0;
        const Frame_t* frame = nullptr;
        const ShownFrame* shown = nullptr;
        // The asset's palette (palette_texture without an override), once asked.
        std::shared_ptr<fna::Texture2D> palette;
        bool paletteKnown = false;
    };

    void step_one_tick(int32_t index, float gravity);
    // update_animation by one frame, without its general look-ups while no
    // sprite effect plays on the particle.
    void advance_animation();
    // The plain world draw (AnimatedSprite::draw_ex) of the frame shown, into
    // the quad run.
    void draw_quads(const ShownFrame& shown, fna::Effect& effect, const SpriteQuadRun::Placement& sprite, float replaceColor);
    // palette_texture(), kept with the frame's look-up while there is no override.
    const std::shared_ptr<fna::Texture2D>& palette();

    // Whether _showing holds for dataRef and animationId at the asset
    // cache's version; else looks them up again.
    bool showing_holds(uint32_t version) const;
    void refresh_showing(uint32_t version);
    // The animation record playing (Animation()).
    const Animation_t& playing();
    // What drawing reads of the frame shown (shown_frames.h), or none for no
    // asset or no frame.
    const ShownFrame* shown_frame();
    BoundingBox2d_s shown_local_bounds();

    // Not reset with the slot: its keys tell when it no longer holds.
    Showing _showing;
};
