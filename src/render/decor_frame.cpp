/*
 * Advances a decor instance by one frame, then sorts its sprites into the view's drawing lists.
 * The update works in a fixed order: modifiers write their results, group effects are gathered
 * from them, and scrollers refill the dynamic lists that the animation loops then walk. The sprite
 * hand-off reads the same dynamic list, so it shows what the last update left there. Quakes and
 * music cues arrive between updates: a quake is stored in quakeAmount until the next update spends
 * it, while a cue acts at once on modifiers and animated sprites.
 */
#include "render/decor_frame.h"
#include "core/exact_cast.h"

#include "persistence/asset_cache.h"
#include "render/com.h"
#include "gameplay/game.h"
#include "render/decor_animated_sprites.h"
#include "render/decor_emitters.h"
#include "render/decor_modifiers.h"
#include "render/decor_scrollers.h"
#include "render/decor_sprite_animations.h"
#include "render/decor_sprites.h"
#include "render/game_drawer.h"
#include "render/view_settings.h"
#include "schema/configuration.h"
#include "schema/decor_data.h"


namespace decor_frame {

namespace {

// Relies on the decor's own objects standing first in the list, with the scrollers' copies after
// them. With 3 own objects and 5 entries, RemoveRange(3, 2) drops the copies; a null array empties
// the list.
template <class T>
void trim(const List<std::shared_ptr<T>>& list, const Array<std::shared_ptr<T>>& own)
{
    const int32_t keep = own.is_null() ? 0 : own.Length();
    if (list.Count() > keep) list.RemoveRange(keep, list.Count() - keep);
}

}  // namespace

void update(DecorInstance& instance, float dt)
{
    DecorData& decor = *instance._data;
    if (!decor._groupArray.is_null())
        for (const std::shared_ptr<DecorObject::Group>& group : decor._groupArray)
            if (!group->decorModifierArray.is_null())
                for (const std::shared_ptr<DecorModifier>& modifier : group->decorModifierArray)
                    if (modifier) decor_modifiers::update(*modifier, dt, instance);
    // A second pass over the groups, so that the effects are gathered only once every modifier of
    // every group has run for this frame.
    if (!decor._groupArray.is_null())
        for (const std::shared_ptr<DecorObject::Group>& group : decor._groupArray) decor_sprites::gather_group_effects(*group, instance);
    // The trimming comes before the scroller loop because that loop appends its shown children
    // each frame; without it last frame's copies would pile up.
    trim(instance.dynLightList, decor._lightArray);
    trim(instance.dynSpriteList, decor._spriteArray);
    trim(instance.dynSprAnimsList, decor._sprAnimsArray);
    trim(instance.dynAnimationList, decor._animationArray);
    if (!decor._scrollerArray.is_null())
        for (const std::shared_ptr<DecorObject::Scroller>& scroller : decor._scrollerArray) {
            // The scroller's speed modifier stretches its time step: a modifier of 2 with dt 0.02
            // advances it by 0.04.
            decor_scrollers::update(*scroller, instance, decor_sprites::speed_modifier(*scroller) * dt, false, decor.scale);
            if (const List<std::shared_ptr<DecorObject>>* children = decor_scrollers::dyn_children(*scroller, instance))
                DecorData::add_to_list(*children, nullptr, nullptr, &instance.dynLightList, &instance.dynSpriteList,
                                       &instance.dynSprAnimsList, nullptr, &instance.dynAnimationList, nullptr, nullptr, nullptr);
        }
    if (!decor._emitterArray.is_null()) {
        const BoundingBox2d_s cameras = game::get_FloatCamerasBounds();
        for (const std::shared_ptr<DecorObject::Emitter>& emitter : decor._emitterArray)
            if (decor_sprites::is_visible(*emitter, instance)) decor_emitters::update(*emitter, dt, decor.scale, cameras);
    }
    for (const std::shared_ptr<DecorSpriteAnimation>& animation : instance.dynAnimationList) {
        // An animation without a parent, or whose parent is no sprite or has its animations
        // disabled, stands still this frame. The quake amount is passed on here, so it must not be
        // cleared earlier.
        const auto* sprite = animation->_parent ? decor_sprites::as_sprite(*animation->_parent) : nullptr;
        if (sprite != nullptr && sprite->_animationEnabled)
            decor_animations::update(*animation, dt, instance.quakeAmount, instance);
    }
    // By index: a frame command may not change the list, but an animated
    // sprite's update must never walk freed storage if one did.
    for (int32_t i = 0; i < instance.dynSprAnimsList.Count(); ++i) {
        // The shared_ptr is copied, not referenced, so the sprite stays alive through both calls
        // even if the list changes.
        const std::shared_ptr<DecorObject::SpriteAnimation> sprite = instance.dynSprAnimsList[i];
        decor_animated_sprites::update(*sprite, instance, dt);
        // Started after the sprite's own update, so that update cannot replace the quake animation
        // in the same frame.
        if (instance.quakeAmount != 0) decor_animated_sprites::play_quake_animation(*sprite, instance);
    }
    instance.quakeAmount = 0;
}

void add_sprites_to_drawing_context(DecorInstance& instance, GameDrawer& view)
{
    // White is the neutral start for the product of all effects' lighting; with no effect it stays
    // white.
    view.post_darken_effect = Color_s::white;
    for (int32_t i = 0; i < view.effectList.Count(); ++i) {
        GameDrawer::FullScreenEffectInstance_s& effect = view.effectList.Array()[i];
        if (const std::shared_ptr<FullScreenEffectData> data = effect.Data())
            view.post_darken_effect = view.post_darken_effect * data->get_screen_lighting(effect.timer);
    }
    std::vector<DecorSpriteDrawable>& drawables = view.decorDrawables;
    drawables.clear();
    // Reserved for the whole list, at most one drawable per sprite, so emplace_back never
    // reallocates and the references handed to the view stay valid during the loop.
    drawables.reserve(static_cast<size_t>(instance.dynSpriteList.Count()));
    const float decorScale = instance._data->scale;
    const bool environmentDetails = view_gfx().environmentDetails;
    // The images outlive the frame (one hand-off runs at a time, on the main thread).
    static decor_sprites::KeptImages images;
    static decor_sprites::KeptCulls culls;
    culls.begin(view.viewProj);
    decor_sprites::ShownPass pass(instance);
    const uint32_t version = asset_cache::get_assetByIdVersion();
    for (int32_t i = instance.dynSpriteList.Count() - 1; i >= 0; --i) {
        DecorObject::Sprite& sprite = *instance.dynSpriteList[i];
        const bool animated = is_exactly<DecorObject::SpriteAnimation>(sprite);
        if (!pass.shown(sprite)) continue;
        // Animated sprites get no image here and skip the cull test. The kept images and culls are
        // addressed by the sprite's index in the dynamic list.
        SpriteData* image = animated ? nullptr : images.image(static_cast<size_t>(i), sprite);
        if (!animated && culls.culled(static_cast<size_t>(i), sprite, image, decorScale)) continue;
        if (!environmentDetails && animated && static_cast<DecorObject::SpriteAnimation&>(sprite).interactive) continue;
        DecorSpriteDrawable& drawable = drawables.emplace_back(sprite, instance, view, image, version);
        // The first match wins, so an ambiance sprite on the gameplay plane goes to the ambiance
        // list alone. A depth of exactly 0 counts as underlay.
        if (sprite.isAmbiance) view.add_ambiance(drawable);
        else if (sprite.isReflection) view.add_reflection(drawable);
        else if (sprite.onGameplayPlane) view.add_gameplay_plane(drawable);
        else if (sprite.position.z <= 0) view.add_underlay(drawable);
        else view.add_overlay(drawable);
    }
}

void add_zones_to_drawing_context(DecorData& decor, GameDrawer& view)
{
    if (decor._zoneArray.is_null()) return;
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor._zoneArray)
        if (zone->type == DecorZoneEnum::noShadow && !zone->zone.pointArray.is_null()) view.add_shadowMask(zone->zone);
}

void play_quake(Fix amount)
{
    GameDrawer* view = com::View();
    DecorInstance* instance = view != nullptr ? view->get_decor_instance() : nullptr;
    // Amounts add up until the next update: quakes of 2 and 3 in between give one of 5.
    if (instance != nullptr) instance->quakeAmount += static_cast<float>(amount);
}

void handle_music_event(int32_t id)
{
    GameDrawer* view = com::View();
    DecorInstance* instance = view != nullptr ? view->get_decor_instance() : nullptr;
    if (instance == nullptr) return;
    DecorData& decor = *instance->_data;
    if (!decor._groupArray.is_null())
        for (const std::shared_ptr<DecorObject::Group>& group : decor._groupArray)
            if (!group->decorModifierArray.is_null())
                for (const std::shared_ptr<DecorModifier>& modifier : group->decorModifierArray)
                    if (modifier && is_exactly<DecorModifier::MusicSyncEvent>(*modifier))
                        decor_modifiers::handle_music_event(static_cast<DecorModifier::MusicSyncEvent&>(*modifier), id, *instance);
    // Walks the dynamic list rather than the decor's own array, so copies shown by scrollers take
    // the cue too.
    for (int32_t i = 0; i < instance->dynSprAnimsList.Count(); ++i)
        if (instance->dynSprAnimsList[i]->musicSyncId == id)
            decor_animated_sprites::restart_on_music_event(*instance->dynSprAnimsList[i], *instance);
}

}  // namespace decor_frame
