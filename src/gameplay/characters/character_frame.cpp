// The character's spawning and its frame in their smallest real form: the
// level drives every character through these; the character's own rules
// (timers, stamina, states, hurt-box shapes) fill them in.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/level_data.h"

#include <algorithm>

std::shared_ptr<Character> Character::spawn(AssetRef_s<CharacterData> data, int32_t playerId, FixVec3 position,
                                            int32_t spawnerId, uint8_t stance, Fix overrideMaxLife,
                                            const std::shared_ptr<MetaGameConfigData::AlternateSkin>& skin)
{
    const std::shared_ptr<Character> previous = game::character;
    auto character = std::make_shared<Character>();
    game::character = character;
    character->spawnerId = spawnerId;
    character->stanceId = stance;
    character->overrideMaxLife = overrideMaxLife;
    character->reset_frame_state();
    character->playerId = playerId;
    character->dataRef = data;
    character->uid = game::get_new_physical_object_uid();
    const std::shared_ptr<CharacterData> definition = data.get();
    character->sprite = std::make_shared<AnimatedSprite>(
        skin ? skin->skin.Path() : (definition ? definition->spriteDataRef.Path() : String()));
    if (skin) character->portraitOverride = skin->portrait;
    if (playerId < 0) {
        character->controller = std::make_shared<AiCharacterController>();
    } else {
        auto controller = std::make_shared<PlayerCharacterController>();
        controller->init();
        character->controller = controller;
    }
    character->CurrentPlane = static_cast<CharacterPlane>(game::get_clothest_plane_id(position.z.obsolete_float()));
    character->init_position(position);
    character->life = character->get_MaxLife();
    if (position.y < Fix()) {
        character->state = std::make_shared<Jump>();
        character->undergroundMode = UndergroundModeEnum::spawning;
    } else {
        character->state = std::make_shared<StandWalk>();
    }
    if (definition) {
        character->stamina = definition->maxStamina;
        character->autoDestructTimer = definition->durationBeforeAutoDestruct;
    }
    game::Characters().Add(character);
    if (character->sprite->dataRef.get()) character->sprite->play_animation_scaled(
        Fix::from_int(-1), String(), 0, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    game::character = previous;
    return character;
}

void Character::reset_frame_state()
{
    _hitId = -1;
    _throwHitId = -1;
    _index = 0;
    _autoGotoPosition = FixVec2(Fix::MinValue, Fix::MinValue);
    _autoGotoDirection = Fix();
    _autoGotoJumpMinDistance = Fix::MaxValue;
    _replaceCharacter = AssetRef_s<CharacterData>();
    _toxicDamageTaken = Fix();
}

bool Character::get_ShouldBeUpdated() const
{
    const GameState& game = *game::state;
    if (!String::IsNullOrEmpty(game.spawnedTimelineRef.Path())) return false;
    return game.onlyCharacterToUpdateUid == 0 || game.onlyCharacterToUpdateUid == uid;
}

void Character::update_state()
{
    if (controller) controller->update();
    if (state) state->Update();
    update_animation(true);
    game::character = nullptr;
}

void Character::update_hurt_box()
{
    Fix halfDepth = game::Config().defaultCharacterHurtBoxHalfDepth;
    const FixVec3 p = Position();
    hurtBox.min = FixVec3(p.x - hurtBoxLeft, p.y + hurtBoxOffsetY, p.z - halfDepth);
    hurtBox.max = FixVec3(p.x + hurtBoxRight, p.y + hurtBoxOffsetY + hurtBoxHeight, p.z + halfDepth);
}

void Character::update_panic()
{
    if (!std::dynamic_pointer_cast<StandWalk>(state) || !sprite->has_animation("Panic")) return;
    const std::shared_ptr<Character> previous = game::character;
    if (sprite->AnimationName() != String("Panic"))
        sprite->play_animation("Panic", -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    update_animation(true);
    game::character = previous;
}

void Character::do_respawn()
{
    const GameplayConfigData& config = game::Config();
    respawnInvincibleTimer = config.respawnInvincibilityDuration;
    canNotGrabTimer = 60;
    untargettableTimer = config.untargettableAfterSpawnOrStandupDuration;
    sprite->position.y = Fix::from_int(4);
    speed = FixVec3();
    auto jump = std::make_shared<Jump>();
    jump->airControlDeactivated = true;
    state = jump;
    canNotMoveInJumpTimer = 9999;
    undergroundMode = UndergroundModeEnum::none;
    game::post_audio_event("player_character_respawn", static_cast<Vec3>(Position()));
}

bool Character::CanBeControlled() const
{
    return IsPlayer() ? game::state->mode == GameSessionModeEnum::gameplay : game::AiHaveControl();
}

void Character::set_Fury(Fix value)
{
    const GameplayConfigData& config = game::Config();
    if (!config.furyEnabled) {
        fury = Fix();
        return;
    }
    fury = std::clamp(value, Fix(), config.furyMax);
}

Fix Character::get_MaxLife() const
{
    if (overrideMaxLife > Fix()) return overrideMaxLife;
    // The reference's cache is not part of the character's value.
    const std::shared_ptr<CharacterData> definition = const_cast<AssetRef_s<CharacterData>&>(dataRef).get();
    return definition ? definition->maxLife : Fix::from_int(100);
}
