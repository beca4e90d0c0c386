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
#include "gameplay/survival/survival_facade.h"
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

// The ground ellipse of the sprite data a pass met last: objects sharing
// sprite data share its ellipse, and are mostly swept one after another (the
// fighters of a spawner, a row of crates), so a radius is worked out again
// only when the data changes.
class GroundEllipses {
public:
    explicit GroundEllipses(const GameplayConfigData& config) : _config(config) {}

    // PhysicalObjectBase::CollisionEllipseRadius.
    FixVec2 radius_of(PhysicalObjectBase& object)
    {
        AnimatedSprite& sprite = *object.sprite;
        if (!sprite.resolves_to(_data)) {
            AnimatedSpriteData* data = sprite.resolved_data();
            _data = data;
            _radius = PhysicalObjectBase::CollisionEllipseRadius(data, _config);
        }
        return _radius;
    }

private:
    const GameplayConfigData& _config;
    const AnimatedSpriteData* _data = nullptr;
    FixVec2 _radius;
};

// The sweeps of one background pass: what the pass decides once, and the
// sweep of one object from its previous position to where the frame put it.
// Characters and the other objects each have a sweep of their own, asking
// only what their kind needs, around the same first and last steps.
struct Sweeps {
    Sweeps(game::CastWorld& w, const GameplayConfigData& c, GameState& g, GroundEllipses& e)
        : world(w), config(c), game(g), ellipses(e)
    {
    }

    game::CastWorld& world;
    const GameplayConfigData& config;
    GameState& game;
    GroundEllipses& ellipses;
    bool playersMeetCamera = false;
    bool npcsMeetCameraFloor = false;
    bool cinematic = false;
    bool reportAffectors = false;

    void sweep_character(size_t place, Character& character)
    {
        const bool skips = cinematic && (character.IsAutoGoto() || (character.IsPlayer() && !game.cinematicPlayerCollisionsEnabled));
        const bool isPlayer = character.IsPlayer();
        const FixVec2 start = begin(character);
        FixVec2 result = character.LevelSpacePosition();
        // A character's answer is asked of it as one, without the call through the base.
        if (character.get_CollidesWithBackground() && !skips)
            result = swept(place, character, &character, start, result, isPlayer && playersMeetCamera,
                           !isPlayer && npcsMeetCameraFloor);
        // A character coming into the view from outside it comes in slowly.
        // Where it was matters only when it ends in the view further than
        // that step away; the hurt box follows the position alone, so it is
        // placed, not rebuilt, at each place looked at.
        const Character::HurtBoxDepth depth = character.hurt_box_depth(config);
        const Fix y = character.Y();
        const auto hurt_box_at = [&](FixVec2 p) { return character.hurt_box_at(FixVec3(p.x, y, -p.y), depth); };
        const FixBoundingBox2d_s& view = world.view();
        const FixVec2 step = result - start;
        FixBoundingBox3d_s hurtBox = hurt_box_at(result);
        if (PhysicalObjectBase::ground_shadow_meets(hurtBox, view) && step.is_longer_than(enteringViewStep) &&
            !PhysicalObjectBase::ground_shadow_meets(hurt_box_at(start), view)) {
            result = start + step.get_normalized() * enteringViewStep;
            hurtBox = hurt_box_at(result);
        }
        character.set_LevelSpacePosition(result);
        character.hurtBox = hurtBox;
        end(character);
    }

    void sweep_object(size_t place, PhysicalObjectBase& object)
    {
        const FixVec2 start = begin(object);
        const FixVec2 at = object.LevelSpacePosition();
        if (object.get_CollidesWithBackground()) {
            const FixVec2 result = swept(place, object, nullptr, start, at, false, false);
            if (result != at) object.set_LevelSpacePosition(result);
        }
        world.swept(object);
        end(object);
    }

    // The pass's first steps for an object; where its sweep starts.
    FixVec2 begin(PhysicalObjectBase& object)
    {
        object.lastFrameBackgroundCollisionNormal = FixVec2();
        object.lastFrameCollidedPhysicalObjectUid = 0;
        if (reportAffectors) report_affector(object);
        return game::world_position_to_level_position(object.previousPosition);
    }

    // Where the sweep of `object` from `start` towards `target` ends.
    [[gnu::always_inline]] FixVec2 swept(size_t place, PhysicalObjectBase& object, Character* character, FixVec2 start,
                                         FixVec2 target, bool cameraWalls, bool cameraFloor)
    {
        // A move that stays in place or in the open is made whole, with no contacts.
        if (start == target ||
            world.moves_in_the_open(place, start, ellipses.radius_of(object), target, cameraWalls || cameraFloor)) {
            const List<ContactPoint_s>& contacts = object.lastFrameCollisionList;
            if (!contacts.is_null() && contacts.Count() > 0) contacts.Clear();
            return target;
        }
        return cast(object, character, start, target, cameraWalls, cameraFloor);
    }

    // The sweep as a cast, for the few that may meet something: apart, so
    // that the sweeps in the open carry none of its weight.
    [[gnu::noinline]] FixVec2 cast(PhysicalObjectBase& object, Character* character, FixVec2 start, FixVec2 target,
                                   bool cameraWalls, bool cameraFloor)
    {
        const List<ContactPoint_s>& contacts = object.lastFrameCollisionList;
        FixVec2 reached = start;
        world.cast_asking(reached, ellipses.radius_of(object), target, contacts, object.get_IgnoreDynamicWalls(), cameraWalls,
                          &object, [&] { return !slides_freely(object, character); }, false, game::sweepExtraPasses, cameraFloor);
        if (contacts.Count() > 0) {
            object.lastFrameBackgroundCollisionNormal = contacts[0].normal;
            object.lastFrameCollidedPhysicalObjectUid = contacts[0].objectUid;
        }
        return reached;
    }

    // The pass's last steps: only a riser meets the ceiling; the previous
    // positions move on.
    void end(PhysicalObjectBase& object)
    {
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
    }
};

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
    // While a survival level appears nothing is carried.
    if (is_in_survival_no_interaction_mode(true, true)) return;
    const FixVec2 ground = world_position_to_level_position(position);
    for (const std::shared_ptr<HazardInstance>& conveyor : conveyors) position.x = position.x + conveyor->get_conveyor_speed_x(ground);
}

}  // namespace game

void LevelState::objects_update_collisions_with_background_and_set_previous_position()
{
    const GameplayConfigData& config = game::Config();
    GameState& game = *game::state;
    GroundEllipses ellipses(config);
    _tempIntList.Clear();

    if (config.playersPushEachOther && game.mode == GameSessionModeEnum::gameplay &&
        config.interPlayerCollisionScaleFactor > Fix() && !game::IsVersus()) {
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
                const FixEllipse_s ea(a->LevelSpacePosition(), ellipses.radius_of(*a) * config.interPlayerCollisionScaleFactor);
                const FixEllipse_s eb(b->LevelSpacePosition(), ellipses.radius_of(*b) * config.interPlayerCollisionScaleFactor);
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
    const LevelObject::GameplayArena* arena = game::GameplayArena().get();
    const Camera* firstCamera = cameraList.Count() > 0 ? cameraList[0].get() : nullptr;
    // Nothing is added, removed or given other data during the pass, and the
    // cameras stand still: one world for every sweep.
    game::CastWorld world(true);
    Sweeps sweeps(world, config, game, ellipses);
    sweeps.playersMeetCamera = firstCamera && !firstCamera->gotoTarget && !(data && data->disableCameraCollisionForPlayers) &&
                               !game.bossHasBeenKilled;
    sweeps.npcsMeetCameraFloor = arena && arena->enableVerticalCameraCollisionsForNpcs && !game.bossHasBeenKilled;
    sweeps.cinematic = game.mode == GameSessionModeEnum::cinematic || game.mode == GameSessionModeEnum::cinematicWithAi;
    sweeps.reportAffectors = game::has_view();
    // Characters first, then the other objects, as every object walk goes.
    const int32_t characterCount = characterList.Count();
    const std::shared_ptr<Character>* characters = characterList.data();
    for (int32_t i = 0; i < characterCount; ++i) sweeps.sweep_character(static_cast<size_t>(i), *characters[i]);
    const int32_t objectCount = physicalObjectList.Count();
    const std::shared_ptr<PhysicalObjectBase>* objects = physicalObjectList.data();
    for (int32_t i = 0; i < objectCount; ++i) sweeps.sweep_object(static_cast<size_t>(characterCount + i), *objects[i]);
}
