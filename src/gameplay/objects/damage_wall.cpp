// A damage wall: its slanted band, the sprites that fill it, and the hit it
// delivers every frame to what stands in it, or the poison of a toxic wall.
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/object_effects.h"
#include "gameplay/objects/object_definition.h"
#include "gameplay/objects/object_walk.h"

#include "core/utils_collections.h"
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "schema/main_root_content.h"

#include <algorithm>
#include <cstdint>

namespace {

// The two irrational steps that scatter the sprites over the band.
const Fix scatterX = Fix(0x8DF7);
const Fix scatterY = Fix(0x4EFB);

Fix fraction(Fix x) { return Fix(x.raw & Fix::FRACTION_MASK); }

}  // namespace

std::shared_ptr<DamageWallData> DamageWallInstance::Data() const
{
    // The reference's cache is not part of the wall's value.
    return object_definition::shared(const_cast<AssetRef_s<DamageWallData>&>(dataRef));
}

bool DamageWallInstance::is_inside(FixVec2 g, FixVec2 grow) const
{
    const FixVec2 c = LevelSpacePosition();
    FixBoundingBox2d_s band = FixBoundingBox2d_s::new_expand_around(c, size);
    band.expand(grow);
    return band.is_point_inside(FixVec2(g.x - angle * (g.y - c.y), g.y));
}

int32_t DamageWallInstance::wanted_sprite_count()
{
    const std::shared_ptr<DamageWallData> data = Data();
    if (!data) return 0;
    // density x width x depth as two Fix products (each rounded to the
    // nearest step), then floored; taken wide, so a huge density or size caps
    // the count instead of wrapping into a negative or enormous one.
    const auto product = [](__int128 a, __int128 b) { return (a * b + 0x8000) >> 16; };
    const __int128 area = product(product(data->density.raw, size.x.raw), size.y.raw);
    const int64_t wanted = static_cast<int64_t>(std::clamp<__int128>(area >> 16, 0, INT32_MAX));
    if (wanted <= maxSpriteCount) return static_cast<int32_t>(wanted);
    if (spriteList.Count() < maxSpriteCount)
        utils::data_error("DamageWall_" + dataRef.Path().str(),
                          "Too many sprites: " + std::to_string(wanted) + ", kept " + std::to_string(maxSpriteCount) + ".");
    return maxSpriteCount;
}

void DamageWallInstance::add_sprite(int32_t& nextAnimation)
{
    const std::shared_ptr<DamageWallData> data = Data();
    const Fix n = Fix::from_int(spriteList.Count() + 1);
    const Fix u = fraction(n * scatterX) - Fix(0x8000);
    Fix v = fraction(n * scatterY) - Fix(0x8000);
    v = v + u * angle;
    auto sprite = std::make_shared<AnimatedSprite>(data->spriteRef.Path());
    const FixVec3 p = Position();
    sprite->position = FixVec3(p.x + u, p.y, p.z - v);
    if (data->layer != RenderLayerEnum::gameplay) sprite->position = FixVec3(sprite->position.x, -sprite->position.z, Fix());
    const std::shared_ptr<AnimatedSpriteData> spriteData = sprite->dataRef.get();
    const Array<std::shared_ptr<AnimatedSpriteData::Animation>> animations =
        spriteData ? spriteData->RuntimeAnimArray() : Array<std::shared_ptr<AnimatedSpriteData::Animation>>();
    const int32_t count = utils::get_count(animations);
    int32_t chosen = -1;
    for (int32_t tries = 0; tries < count && chosen < 0; ++tries) {
        nextAnimation = nextAnimation + 1 >= count ? 0 : nextAnimation + 1;
        if (animations[nextAnimation] && animations[nextAnimation]->name.view_or_empty().starts_with("Idle")) chosen = nextAnimation;
    }
    if (chosen < 0) {
        chosen = 0;
        utils::log_write_line("DamageWall", "Missing Idle Animation!", utils::LogImportanceEnum::warning);
    }
    sprite->play_animation_scaled(Fix::from_int(-1), String(), chosen, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    spriteList.Add(sprite);
}

void DamageWallInstance::update()
{
    const int32_t wanted = wanted_sprite_count();
    int32_t nextAnimation = 0;
    while (spriteList.Count() < wanted) add_sprite(nextAnimation);
    while (spriteList.Count() > wanted) spriteList.RemoveAt(spriteList.Count() - 1);
    for (const std::shared_ptr<AnimatedSprite>& each : spriteList) each->update_animation(Fix::One, false);
}

void DamageWallInstance::update_hits()
{
    const std::shared_ptr<DamageWallData> data = Data();
    if (!data) return;
    if (data->toxicDamagePerFrame > Fix()) {
        const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
        const std::shared_ptr<LevelState> level = game::get_LevelState();
        for (int32_t i = 0; level && i < level->characterList.Count(); ++i) {
            Character& character = *level->characterList[i];
            if (character.Invincible() || !is_inside(character.LevelSpacePosition(), FixVec2())) continue;
            if (globals) object_effects::add(*character.sprite, globals->toxicCharacter);
            character.toxicSlowdownTimer = 2;
            character.toxicSlowdownAmount = Fix::One;
            const Fix damage = data->toxicDamagePerFrame;
            if (character.playerId < 0) {
                character.life_substract(damage, UiEventTypeEnum::toxicDamage, this);
            } else if (character.life > damage) {
                // A player is never killed by the wall: what it takes can be won back.
                character.life_substract(damage, UiEventTypeEnum::toxicDamage, this);
                Array<PlayerState_s>& players = game::state->playerStateArray;
                if (character.playerId < utils::get_count(players)) players[character.playerId].bankedLife += damage;
            }
        }
        return;
    }
    if (!data->hit) return;
    const FixVec2 c = LevelSpacePosition();
    for (ObjectWalk walk; walk.MoveNext();) {
        PhysicalObjectBase& candidate = walk.Object();
        if (candidate.Y() != Fix() || !candidate.can_be_hit_by(this, *data->hit, -1) ||
            !is_inside(candidate.LevelSpacePosition(), candidate.CollisionEllipseRadius()))
            continue;
        // Held while it takes the hit.
        const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
        const FixVec2 g = object->LevelSpacePosition();
        const Fix centreX = c.x + angle * (g.y - c.y);
        const Vec3 impact(((g.x + centreX) / Fix::from_int(2)).obsolete_float(), 0.0f,
                          (object->Z() + Fix(13107)).obsolete_float());
        // The hit's direction is judged from the band's centre line at the
        // target's depth; the wall's own x comes back whatever the receiver does.
        const Fix ownX = sprite->position.x;
        sprite->position.x = centreX;
        struct Restore {
            AnimatedSprite& sprite;
            Fix x;
            ~Restore() { sprite.position.x = x; }
        } restore{*sprite, ownX};
        object->receive_hit(this, data->hit, impact);
    }
}
