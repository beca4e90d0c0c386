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
// Particles lying side by side in a drawn list are drawn as one run
// (draw_run): the same draws in the same order, with what each draw would
// look up of the view and the frame's assets asked once.
//
// The pools' stepping and listing, with the particle's own step and culling,
// are one unit (particle_pool_passes.cpp), so the per-particle work inlines
// into the pool loops; drawing and the rest are in particle_sprite.cpp.
//
// Main thread only.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/framework_math.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_cache.h"
#include "sprites/animated_sprite.h"
#include "sprites/render_style_enum.h"
#include "render/shown_frames.h"
#include "render/sprite_quad_run.h"
#include "schema/particle_vocabulary.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

class GameDrawer;
class GameplayConfigData;

class AnimatedParticlesManager::ParticleSprite final : public AnimatedSprite {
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
    // (it phases the leaves and firefly motions), gravity the simulation's,
    // plainGameSpeed plain_game_speed().
    void update(int32_t index, float dt, float gravity, bool plainGameSpeed);
    using AnimatedSprite::plain_game_speed;

    // 0 on the gameplay plane, else the depth of the position.
    float ZPlane() const;
    // What culling reads of the view and the gameplay configuration, taken
    // once for a pool's listing.
    struct CullView {
        fna::Matrix viewProj;
        // |M11|, |M21|, |M12|, |M22|: what half extents become on screen.
        float spread[4] = {};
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

    // The frame shown on a GUI batch at a pixel position, as
    // sprite_drawing::draw_ex draws an animated sprite there, from the
    // frame's kept look-ups (no asset reference resolved per particle);
    // blinkHidden is sprite_drawing::blink_hidden of the current view. A
    // particle with a palette goes the general way.
    void gui_draw(fna::SpriteBatch& batch, Vec2 at, Vec2 scale, Color_s color, bool blinkHidden);

    // Whether d is a particle (a type of its own: no other drawable is one).
    static bool is_particle(const ISortedDrawable& d) { return &typeid(d) == &typeid(ParticleSprite); }
    // Draws items[0], a particle, and the particles right after it among the
    // count items, each as its draw(style) would; returns how many it drew.
    static size_t draw_run(ISortedDrawable* const* items, size_t count, RenderStyleEnum style);

    // Most tick steps one update call runs for a particle; time beyond is
    // dropped, so odd time factors from data never stall a frame.
    static constexpr int32_t maxTicksPerUpdate = 60;

private:
    // What a draw reads besides the particle: the view (the same for the
    // whole frame's drawing) and the frame's assets (good while the asset
    // cache's version holds), each asset asked for when first needed, as a
    // lone draw asks.
    class DrawContext {
    public:
        GameDrawer* view = nullptr;
        uint32_t version = 0;
        bool blinkHidden = false;  // blink_hidden(view)
        SpriteQuadRun* run = nullptr;
        bool quadRunSeesView = false;  // the quad run uses the view's projections
        static DrawContext current();
        fna::Effect* effect();  // the simple style's shader
        const GameplayConfigData* config();

    private:
        fna::Effect* _effect = nullptr;
        const GameplayConfigData* _config = nullptr;
        bool _effectKnown = false;
        bool _configKnown = false;
    };
    void draw_in(DrawContext& context, RenderStyleEnum style);

    // What the particle plays and shows. The animation record is kept while
    // dataRef holds the same asset at the asset cache's version and the
    // animation id is the same; the animation's shown frames while, in
    // addition, their slot still holds them. Every check is a comparison, so
    // a particle asks no lock, hash or string per use, whatever its frame.
    struct Showing {
        AnimatedSpriteData* data = nullptr;
        uint32_t version = 0;
        int32_t animationId = -1;
        bool valid = false;
        bool paletteKnown = false;
        // The animation's shown frames (shown_frames.h), while their slot's
        // fillings are the count seen; its frames and their count as read
        // then, so finding the frame shown waits on no load from the slot.
        int32_t frameCount = 0;
        const ShownFrame* frames = nullptr;
        const ShownAnimation* shown = nullptr;
        uint64_t shownFillings = 0;
        std::shared_ptr<Animation_t> animation;
        // The asset's palette (palette_texture without an override), once asked.
        std::shared_ptr<fna::Texture2D> palette;
    };

    void step_one_tick(int32_t index, float gravity, bool plainGameSpeed);
    // update_animation by one frame, without its general look-ups while no
    // sprite effect plays on the particle.
    void advance_animation(bool plainGameSpeed);
    // The plain world draw (AnimatedSprite::draw_ex) of the frame shown, into
    // the quad run.
    void draw_quads(const ShownFrame& shown, fna::Effect& effect, DrawContext& context,
                    const PlacedLayer& sprite, float replaceColor);
    // palette_texture(), kept with the frame's look-up while there is no override.
    const std::shared_ptr<fna::Texture2D>& palette();

    // Whether _showing holds for dataRef and animationId at the asset
    // cache's version; else looks them up again.
    bool showing_holds(uint32_t version) const
    {
        const Showing& s = _showing;
        return s.valid && s.version == version && dataRef.version == version && dataRef.strongRef.get() == s.data &&
               s.animationId == animationId;
    }
    void refresh_showing(uint32_t version);
    // The animation record playing (Animation()).
    const Animation_t& playing();
    // What drawing reads of the frame shown (shown_frames.h), or none for no
    // asset or no frame; inline in the particle's passes, its only callers.
    [[gnu::always_inline]] inline const ShownFrame* shown_frame();
    [[gnu::always_inline]] inline const ShownFrame* shown_frame(uint32_t version);
    BoundingBox2d_s shown_local_bounds();

    // Not reset with the slot: its keys tell when it no longer holds.
    Showing _showing;
};

inline const ShownFrame* AnimatedParticlesManager::ParticleSprite::shown_frame()
{
    return shown_frame(asset_cache::get_assetByIdVersion());
}

inline const ShownFrame* AnimatedParticlesManager::ParticleSprite::shown_frame(uint32_t version)
{
    if (!showing_holds(version)) [[unlikely]]
        refresh_showing(version);
    Showing& s = _showing;
    if (s.data == nullptr) return nullptr;
    if (s.shown == nullptr || s.shown->fillings != s.shownFillings) [[unlikely]] {
        s.shown = &shown_frames::of(*s.data, *s.animation);
        s.shownFillings = s.shown->fillings;
        s.frameCount = s.shown->frameCount;
        s.frames = s.shown->frames.data();
    }
    if (s.frameCount == 0) return nullptr;
    // The frame's whole part rounded down: below 0 clamps to 0 either way.
    return &s.frames[static_cast<size_t>(std::clamp(frame.Raw() >> 16, 0, s.frameCount - 1))];
}
