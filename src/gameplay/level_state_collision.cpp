// The level's world passes: the frame's conveyors, and the background pass
// that pushes players apart, sweeps every object from its previous position
// to where the frame put it, keeps risers under ceilings and records the
// previous positions.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_hurt_box_depth.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/game_view_links.h"
#include "gameplay/world_collision.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "core/ellipse_collision.h"
#include "core/exact_cast.h"
#include "core/fix_math.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

namespace {

constexpr Fix enteringViewStep{6554};  // 0.1: how far a character entering the view may come in a frame

bool contains(const List<int32_t>& list, int32_t value)
{
    for (const int32_t entry : list)
        if (entry == value) return true;
    return false;
}

void shift(PhysicalObjectBase& object, FixVec2 by) { object.set_LevelSpacePosition(object.LevelSpacePosition() + by); }

// Whether a swept object slides along what it meets instead of stopping
// head-on.
bool character_slides_freely(Character& character)
{
    if (character.state_is(CharacterStateKind::StandWalk)) {
        const auto animation = character.sprite->Animation();
        if (!animation || animation->name.is_null() || animation->name.str() != "QuickRecover") return true;
    }
    if (const std::shared_ptr<CharacterData::Move>& move = character.CurrentMoveData())
        if (move->bounceOnBackground || move->slidesAgainstBackground) return true;
    if (character.state_is(CharacterStateKind::StandHit))
        if (const uint32_t grabber = static_cast<const StandHit&>(*character.state).grabSourceUid; grabber != 0)
            if (const auto source = exact_pointer_cast<Character>(game::get_physical_object_from_uid(grabber)))
                if (const std::shared_ptr<CharacterData::Move>& move = source->CurrentMoveData(); move && move->grabCanWalk)
                    return true;
    return false;
}

bool slides_freely(PhysicalObjectBase& object, Character* character)
{
    if (character) return character_slides_freely(*character);
    if (auto* thrown = exact_cast<ThrownPickup>(&object))
        if (const std::shared_ptr<PickupInstance> pickup = thrown->get_Pickup())
            if (const std::shared_ptr<PickupData> data = pickup->pickupDataRef.get())
                return data->weapon && data->weapon->slidesAgainstBackground;
    return false;
}

void report_affector(PhysicalObjectBase& object)
{
    GraphicsAffector_s affector;
    affector.worldBox = object.get_HurtBox();
    if (object.Position() != object.previousPosition) {
        affector.type = GraphicsAffector_s::TypeEnum::objectMoving;
        affector.speed = object.Position() - object.previousPosition;
    } else {
        if (exact_cast<DestroyableObjectInstance>(&object)) return;
        affector.type = GraphicsAffector_s::TypeEnum::objectStaying;
    }
    game_view_links::get().addAffector(affector);
}

}  // namespace

List<std::shared_ptr<HazardInstance>>& GameState::_conveyorList()
{
    thread_local List<std::shared_ptr<HazardInstance>> list = List<std::shared_ptr<HazardInstance>>::make();
    return list;
}

namespace game {

void apply_conveyor(FixVec3& position)
{
    const List<std::shared_ptr<HazardInstance>>& conveyors = GameState::_conveyorList();
    if (position.y != Fix() || state->mode != GameSessionModeEnum::gameplay || conveyors.Count() == 0) return;
    const FixVec2 ground = world_position_to_level_position(position);
    for (const std::shared_ptr<HazardInstance>& conveyor : conveyors) position.x = position.x + conveyor->get_conveyor_speed_x(ground);
}

}  // namespace game

void LevelState::objects_update_collisions_with_background_and_set_previous_position()
{
    const GameplayConfigData& config = game::Config();
    GameState& game = *game::state;
    _tempIntList.Clear();

    if (config.playersPushEachOther && !game::IsVersus() && game.mode == GameSessionModeEnum::gameplay &&
        config.interPlayerCollisionScaleFactor > Fix()) {
        // The players in character-list order, as a walk of every character would take them.
        const std::span<Character* const> players = player_characters();
        for (Character* player : players)
            if (player->LevelSpacePosition() != game::world_position_to_level_position(player->previousPosition))
                _tempIntList.Add(player->playerId);
        const Fix keep = Fix::One - config.interPlayerCollisionSoftness;
        for (Character* a : players) {
            if (a->Y() != Fix()) continue;
            for (Character* b : players) {
                if (a->playerId >= b->playerId || b->Y() != Fix()) continue;
                const FixEllipse_s ea(a->LevelSpacePosition(), a->CollisionEllipseRadius(config) * config.interPlayerCollisionScaleFactor);
                const FixEllipse_s eb(b->LevelSpacePosition(), b->CollisionEllipseRadius(config) * config.interPlayerCollisionScaleFactor);
                FixVec2 pushA, pushB;
                if (!math::ellipses_collision(ea, eb, pushA, pushB, !config.ellipseCollisionVisuallyCorrect)) continue;
                pushA = pushA * keep;
                pushB = pushB * keep;
                const bool movedA = contains(_tempIntList, a->playerId);
                const bool movedB = contains(_tempIntList, b->playerId);
                if (movedA && movedB) {
                    shift(*a, pushA / Fix::from_int(2));
                    shift(*b, pushB / Fix::from_int(2));
                } else if (movedA) {
                    shift(*a, pushA);
                } else if (movedB) {
                    shift(*b, pushB);
                } else {
                    shift(*a, pushA * config.interPlayerCollisionRestitutionWhenNotMoving);
                    shift(*b, pushB * config.interPlayerCollisionRestitutionWhenNotMoving);
                }
            }
        }
    }

    const std::shared_ptr<LevelData>& data = _assets.data(levelDataRef);
    const std::shared_ptr<LevelObject::GameplayArena> arena = game::GameplayArena();
    const std::shared_ptr<Camera> firstCamera = cameraList.Count() > 0 ? cameraList[0] : nullptr;
    const bool playersMeetCamera = firstCamera && !firstCamera->gotoTarget && !(data && data->disableCameraCollisionForPlayers) &&
                                   !game.bossHasBeenKilled;
    const bool npcsMeetCameraFloor = arena && arena->enableVerticalCameraCollisionsForNpcs && !game.bossHasBeenKilled;
    const bool cinematic = game.mode == GameSessionModeEnum::cinematic || game.mode == GameSessionModeEnum::cinematicWithAi;
    const bool reportAffectors = game::has_view();
    // Nothing is added, removed or given other data during the pass, and the
    // cameras stand still: one world for every sweep.
    game::CastWorld world(true);
    // Objects sharing sprite data share its ground ellipse, and are mostly
    // swept one after another (the fighters of a spawner, a row of crates):
    // the radius is worked out again only when the data changes.
    struct {
        const AnimatedSpriteData* data = nullptr;
        FixVec2 radius;
    } lastRadius;
    const auto radius_of = [&](PhysicalObjectBase& object) {
        if (!object.sprite->resolves_to(lastRadius.data))
            lastRadius = {object.sprite->resolved_data(), object.CollisionEllipseRadius(config)};
        return lastRadius.radius;
    };

    const auto sweep = [&](size_t place, PhysicalObjectBase& object, Character* character) {
        object.lastFrameBackgroundCollisionNormal = FixVec2();
        object.lastFrameCollidedPhysicalObjectUid = 0;
        const FixVec2 start = game::world_position_to_level_position(object.previousPosition);
        const bool skips = character && cinematic &&
                           (character->IsAutoGoto() || (character->IsPlayer() && !game.cinematicPlayerCollisionsEnabled));
        if (reportAffectors) report_affector(object);

        FixVec2 result = object.LevelSpacePosition();
        // A character's answer is asked of it as one, without the call through the base.
        const bool collides = character ? character->get_CollidesWithBackground() : object.get_CollidesWithBackground();
        if (collides && !skips) {
            const bool isPlayer = character && character->IsPlayer();
            const bool cameraWalls = isPlayer && playersMeetCamera;
            const bool cameraFloor = character && !isPlayer && npcsMeetCameraFloor;
            const FixVec2 radius = radius_of(object);
            const List<ContactPoint_s>& contacts = object.lastFrameCollisionList;
            if (world.moves_in_the_open(place, start, radius, result, cameraWalls || cameraFloor)) {
                // Most sweeps: the move is made whole, with no contacts.
                if (!contacts.is_null() && contacts.Count() > 0) contacts.Clear();
            } else {
                FixVec2 end = start;
                world.cast_asking(end, radius, result, contacts, object.get_IgnoreDynamicWalls(), cameraWalls, &object,
                                  [&] { return !slides_freely(object, character); }, false, game::sweepExtraPasses,
                                  cameraFloor);
                if (contacts.Count() > 0) {
                    object.lastFrameBackgroundCollisionNormal = contacts[0].normal;
                    object.lastFrameCollidedPhysicalObjectUid = contacts[0].objectUid;
                }
                result = end;
            }
        }

        if (character) {
            // A character coming into the view from outside it comes in
            // slowly. Where it was matters only when it ends in the view
            // further than that step away; the hurt box follows the
            // position alone, so it is placed, not rebuilt, at each place
            // looked at.
            const Character::HurtBoxDepth depth = character->hurt_box_depth(config);
            const auto hurt_box_at = [&](FixVec2 p) { return character->hurt_box_at(FixVec3(p.x, character->Y(), -p.y), depth); };
            const FixVec2 step = result - start;
            FixBoundingBox3d_s hurtBox = hurt_box_at(result);
            if (PhysicalObjectBase::ground_shadow_meets(hurtBox, world.view()) && step.is_longer_than(enteringViewStep) &&
                !PhysicalObjectBase::ground_shadow_meets(hurt_box_at(start), world.view())) {
                result = start + step.get_normalized() * enteringViewStep;
                hurtBox = hurt_box_at(result);
            }
            character->set_LevelSpacePosition(result);
            character->hurtBox = hurtBox;
        } else {
            object.set_LevelSpacePosition(result);
            world.swept(object);
        }

        // Only a riser meets the ceiling.
        if (const DecorData* decor = world.decor(); decor && object.speed.y > Fix()) {
            const Fix ceiling = decor->get_ceiling_height(object.LevelSpacePosition(), world.zone_instances());
            const Fix top = object.get_HurtBox().max.y;
            if (top > ceiling) {
                object.speed.y = Fix();
                object.sprite->position.y = object.Y() - (top - ceiling);
            }
        }
        object.previousPreviousPosition = object.previousPosition;
        object.previousPosition = object.Position();
    };
    // Characters first, then the other objects, as every object walk goes.
    const int32_t characterCount = characterList.Count();
    for (int32_t i = 0; i < characterCount; ++i) sweep(static_cast<size_t>(i), *characterList[i], characterList[i].get());
    for (int32_t i = 0; i < physicalObjectList.Count(); ++i)
        sweep(static_cast<size_t>(characterCount + i), *physicalObjectList[i], nullptr);
}
