/*
 * Builds a small level whose decor exercises many kinds of decor object, animation and modifier.
 * Small helpers make named objects, one function makes each cluster of the scene, and decor()
 * joins the clusters with the zones. The records refer to each other by asset path: the level
 * names the decor, and the decor names the tile image, the prop sprite and the flash feedback.
 * assets() creates them all anew on each call and pairs each with its path and type.
 */
#include "data_folder/decor_stage.h"

#include "core/zone.h"
#include "persistence/type_of.h"
#include "schema/commands/level_commands.h"
#include "schema/decor_data.h"
#include "schema/feedback_data.h"
#include "schema/full_screen_effect_data.h"
#include "schema/level_data.h"
#include "schema/sprite_data.h"

#include <initializer_list>

namespace decor_stage {

namespace {

using ObjectPtr = std::shared_ptr<DecorObject>;

// For decor objects with a set_Name method. Names matter beyond display: some modifiers below pick
// out their group's children by them.
template <class T>
std::shared_ptr<T> named(const char* name)
{
    auto object = std::make_shared<T>();
    object->set_Name(String(name));
    return object;
}

// A tile sprite at (x, y, z) world units.
std::shared_ptr<DecorObject::Sprite> tile(const char* name, float x, float y, float z,
                                          std::initializer_list<std::shared_ptr<DecorSpriteAnimation>> animations = {})
{
    auto sprite = named<DecorObject::Sprite>(name);
    sprite->spriteDataRef.set_Path(String(tilePath));
    // Positions are stored in hundredths of a world unit, so (24, 6, -3) becomes (2400, 600,
    // -300). The cast drops anything finer than a hundredth.
    sprite->position = IntVec3{static_cast<int32_t>(x * 100), static_cast<int32_t>(y * 100), static_cast<int32_t>(z * 100)};
    // Only a z of exactly 0 puts the tile on the gameplay plane; callers that want otherwise
    // change the flag afterwards, as scroller() does.
    sprite->onGameplayPlane = z == 0;
    sprite->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>(animations);
    return sprite;
}

std::shared_ptr<DecorObject::Group> group(const char* name, std::initializer_list<ObjectPtr> children,
                                          std::initializer_list<std::shared_ptr<DecorModifier>> modifiers = {})
{
    auto g = named<DecorObject::Group>(name);
    g->childArray = Array<ObjectPtr>(children);
    g->decorModifierArray = Array<std::shared_ptr<DecorModifier>>(modifiers);
    return g;
}

// A rectangle given by two opposite corners, in whole world units without the factor of 100 that
// tile() applies. The hole from (8, 1) to (11, 5) becomes (8, 1), (8, 5), (11, 5), (11, 1).
std::shared_ptr<DecorObject::Zone> zone(const char* name, DecorZoneEnum type, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    auto z = named<DecorObject::Zone>(name);
    z->type = type;
    z->zone = Zone_s(Array<FixVec2>{FixVec2(x0, y0), FixVec2(x0, y1), FixVec2(x1, y1), FixVec2(x1, y0)});
    return z;
}

template <class T>
std::shared_ptr<T> animation()
{
    return std::make_shared<T>();
}

// The far plane: a scrolling sky, smoothly blinking clouds, a turning sun.
ObjectPtr far_plane()
{
    auto scroll = animation<DecorSpriteAnimation::Scroll>();
    scroll->speed = {0.05f, 0};
    scroll->keepSynced = true;
    auto smooth = animation<DecorSpriteAnimation::BlinkSmooth>();
    smooth->frequency = 0.5f;
    auto rotate = animation<DecorSpriteAnimation::Rotate>();
    rotate->speed = 0.1f;
    rotate->oscAmplitude = 0.2f;
    return group("far", {tile("sky", 24, 6, -3, {scroll}), tile("clouds", 10, 7, -3, {smooth}), tile("sun", 30, 8, -3, {rotate})});
}

// Lamps blinking with the flash feedback, under a colour blink and a
// music cue (1 shows, 2 hides).
ObjectPtr lamps()
{
    auto blink = animation<DecorSpriteAnimation::Blink>();
    blink->onDuration = 0.4f;
    blink->offDuration = 0.3f;
    blink->onFeedback.set_Path(String(flashPath));
    blink->offFeedback.set_Path(String(flashPath));
    // The one-shot blink sets a feedback for going off only, while the repeating one above sets it
    // for both changes.
    auto once = animation<DecorSpriteAnimation::Blink>();
    once->type = DecorSpriteAnimation::Blink::BlinkTypeEnum::oneShotStartWithOn;
    once->onDuration = 2;
    once->offFeedback.set_Path(String(flashPath));
    auto tint = animation<DecorSpriteAnimation::BlinkSmoothColor>();
    tint->frequency = 2;
    auto colour = std::make_shared<DecorModifier::BlinkSmoothColor>();
    colour->frequency = 0.7f;
    auto music = std::make_shared<DecorModifier::MusicSyncEvent>();
    music->show = 1;
    music->hide = 2;
    // Each lamp carries its own animation; the colour blink and the music cue are modifiers of the
    // group that holds all three.
    return group("lamps", {tile("lamp_a", 6, 4, -1, {blink}), tile("lamp_b", 14, 4, -1, {tint}), tile("lamp_c", 22, 4, -1, {once})},
                 {colour, music});
}

// Machines that move with the decor's step: a piston, a shaking crate and
// flags cycling their animations.
ObjectPtr machines()
{
    auto motion = std::make_shared<DecorModifier::Displacement::MotionData>();
    // The same step as the speed change below and as rubble_b, so moving the decor to step 1
    // concerns several clusters together.
    motion->associatedStep = 1;
    motion->displacement = {0, -1};
    auto displacement = std::make_shared<DecorModifier::Displacement>();
    displacement->motions = Array<std::shared_ptr<DecorModifier::Displacement::MotionData>>{motion};
    auto speed = std::make_shared<DecorModifier::ScrollerSpeed>();
    speed->speedFactor = 2;
    speed->step = 1;
    auto self = std::make_shared<DecorModifier::SelfVisibilty>();
    self->condition = std::make_shared<DecorCondition>();
    self->condition->step = 7;
    self->condition->reverse = true;  // hidden only at step 7
    auto piston = animation<DecorSpriteAnimation::BackAndForth>();
    piston->motion = {0, 1};
    piston->speed = 0.5f;
    piston->flipOnReturn = true;
    auto shake = animation<DecorSpriteAnimation::Quake>();
    shake->type = DecorSpriteAnimation::Quake::QuakeTypeEnum::vibrate;
    // The piston is at z 1 and the crate at z 0, so of the two only the crate is on the gameplay
    // plane.
    std::vector<ObjectPtr> children{tile("piston", 18, 2, 1, {piston}), tile("crate", 26, 1, 0, {shake})};
    for (int32_t i = 0; i < 3; ++i) {
        auto flag = named<DecorObject::SpriteAnimation>("flag");
        flag->animatedSpriteDataRef.set_Path(String(propPath));
        // These names have to match animations of the sprite that prop() builds.
        flag->animationNameArray = Array<String>{String("Flag1"), String("Flag2")};
        flag->musicSyncId = 3;
        // All three flags share one music sync id, but only the first has synchronize set, so both
        // settings are covered.
        flag->synchronize = i == 0;
        // Written directly in hundredths: the flags stand at x 30, 34 and 38, y 5 and z -1 in
        // world units.
        flag->position = IntVec3{3000 + 400 * i, 500, -100};
        children.push_back(flag);
    }
    // Assembled by hand because group() takes an initializer list and these children are gathered
    // in a vector.
    auto g = named<DecorObject::Group>("machines");
    g->childArray = Array<ObjectPtr>::from(children);
    g->decorModifierArray = Array<std::shared_ptr<DecorModifier>>{displacement, speed, self};
    return g;
}

// An elevator whose cabin waits for the shaft's texture to wrap.
ObjectPtr elevator()
{
    auto ride = std::make_shared<DecorModifier::Elevator>();
    // The modifier refers to the shaft and the cabin by name, so these strings must stay equal to
    // the names of the tiles in the group below.
    ride->scroller = "shaft";
    ride->toppers = Array<String>{String("cabin")};
    ride->speed = {0, 1};
    ride->distance = {0, 3};
    ride->associatedStep = 2;
    return group("elevator", {tile("shaft", 40, 4, -1), tile("cabin", 40, 5, -1)}, {ride});
}

// Rubble shown by the step and the survival layers.
ObjectPtr rubble()
{
    auto shown = std::make_shared<DecorModifier::Visibilty>();
    // Pairs a child's name with a step: rubble_a with 0, rubble_b with 1. The nested survival
    // group is not listed here.
    shown->childToShowArray = Array<DecorModifier::Visibilty::NameAndStep_s>{{"rubble_a", 0}, {"rubble_b", 1}};
    auto survival = std::make_shared<DecorModifier::Survival>();
    // Three of the six tiles below are named here; the tiles "1", "2" and "3" are in the same
    // group without being listed.
    survival->layerArray = Array<String>{String("autel"), String("lance"), String("pile")};
    auto layers = group("survival", {tile("1", 2, 6, -1), tile("2", 4, 6, -1), tile("3", 6, 6, -1), tile("autel", 8, 6, -1),
                                     tile("lance", 10, 6, -1), tile("pile", 12, 6, -1)},
                        {survival});
    return group("rubble", {tile("rubble_a", 34, 1, 1), tile("rubble_b", 36, 1, 1), layers}, {shown});
}

// Makes a scroller 48 units wide at x 24, with y, z and speed left to the caller. decor() uses it
// twice with opposite directions: the conveyor at speed 2 and the far clouds at -0.5.
std::shared_ptr<DecorObject::Scroller> scroller(const char* name, float y, float z, Vec2 speed)
{
    auto s = named<DecorObject::Scroller>(name);
    s->position = IntVec3{2400, static_cast<int32_t>(y * 100), static_cast<int32_t>(z * 100)};
    s->size = {48, 2};
    s->speed = speed;
    s->gap = {50, 100};
    auto wide = tile("plank", 0, 0, 0);
    wide->scaleMultiplier = {3, 1};
    // tile() set this flag because z is 0, so it is cleared again for both the plank and the
    // board.
    wide->onGameplayPlane = false;
    auto narrow = tile("board", 0, 0, 0);
    narrow->onGameplayPlane = false;
    // Gives the board a child of its own, so the scroller's content is two levels deep.
    narrow->childArray = Array<ObjectPtr>{tile("nail", 0, 0.5f, 0)};
    s->childArray = Array<ObjectPtr>{wide, narrow};
    return s;
}

ObjectPtr sparks()
{
    auto emitter = named<DecorObject::Emitter>("sparks");
    // Emitters and lights take plain world units, not hundredths. This one is at x 26, y 2, where
    // decor() also puts the "fire" light, one unit apart in z.
    emitter->position = {26, 2, 0};
    emitter->onGameplayPlane = true;
    // The emitter data is filled in place, which relies on a new Emitter already holding one.
    emitter->emitterData->emitter.amount = 20;
    emitter->emitterData->particle.sprite.set_Path(String(propPath));
    emitter->emitterData->particle.life = {0.5f, 1};
    emitter->emitterData->particle.speed = {1, 2};
    return emitter;
}

// The position is in world units, so "lamp_light" at (6, 4, -1) is exactly where lamp_a stands.
std::shared_ptr<DecorObject::Light> light(const char* name, Vec3 position)
{
    auto l = named<DecorObject::Light>(name);
    l->position = position;
    l->radius = 9;
    return l;
}

// Cans beside the start grid: within a fighter's reach, rolling towards
// the hole.
ObjectPtr cans()
{
    std::vector<ObjectPtr> children;
    for (int32_t i = 0; i < 4; ++i) {
        auto can = named<DecorObject::SpriteAnimation>("can");
        can->animatedSpriteDataRef.set_Path(String(propPath));
        can->interactive = true;
        can->interactiveFallInHoles = true;
        can->onGameplayPlane = true;
        // The cans stand at x 5, 6, 7 and 8 with y 3. The start grid is at (4, 3), so the nearest
        // is one unit away, and the last is on the edge of the hole, which begins at x 8. Moving
        // the grid, the cans or the hole changes this arrangement.
        can->position = IntVec3{500 + 100 * i, 300, 0};
        // Odd cans get a horizontal scale of -1, so both signs occur.
        can->scaleMultiplier = {i % 2 == 0 ? 1.0f : -1.0f, 1};
        children.push_back(can);
    }
    auto g = named<DecorObject::Group>("cans");
    g->childArray = Array<ObjectPtr>::from(children);
    return g;
}

// Joins the clusters into one object array and adds the zones. The walkable floor and the camera
// view cover the same area, 48 by 8 units; the hole, ceiling and no-shadow zones lie within it.
std::shared_ptr<DecorData> decor()
{
    auto d = std::make_shared<DecorData>();
    d->objectArray = Array<ObjectPtr>{
        far_plane(), lamps(), machines(), elevator(), rubble(), scroller("conveyor", 1, 1, {2, 0}),
        scroller("clouds_far", 7, -3, {-0.5f, 0}), sparks(), light("lamp_light", {6, 4, -1}), light("fire", {26, 2, 1}), cans(),
        zone("floor", DecorZoneEnum::walkable, 0, 0, 48, 8), zone("hole", DecorZoneEnum::hole, 8, 1, 11, 5),
        zone("roof", DecorZoneEnum::ceiling, 30, 0, 36, 8), zone("shade", DecorZoneEnum::noShadow, 16, 0, 20, 8),
        zone("view", DecorZoneEnum::camera, 0, 0, 48, 8)};
    d->audioBank = String(audioBankName);
    return d;
}

// A level with a single group holding only the start grid; everything else in the scene comes from
// the decor it names by path.
std::shared_ptr<LevelData> level()
{
    auto grid = std::make_shared<LevelObject::PlayerStartGrid>();
    grid->name = "start";
    // On the walkable floor, four units before the hole.
    grid->position = FixVec2(4, 3);
    auto scene = std::make_shared<LevelObject::Group>();
    scene->set_Name(String("scene"));
    scene->childArray = Array<std::shared_ptr<LevelObject>>{grid};
    auto l = std::make_shared<LevelData>();
    l->decorDataRef.set_Path(String(decorPath));
    l->groupArray = Array<std::shared_ptr<LevelObject::Group>>{scene};
    return l;
}

std::shared_ptr<SpriteData> tile_image()
{
    auto image = std::make_shared<SpriteData>();
    image->size = {100, 100};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(texturePath));
    // A single texel is stretched over the whole 100 by 100 image, so the tile shows as one plain
    // colour.
    quad.sourceRect = {0, 0, 1, 1};
    quad.destinationRect = {0, 0, 100, 100};
    image->quadArray = Array<SpriteData::Quad_s>{quad};
    return image;
}

// An animation of `frames` frames drawing the tile, moving `step` world
// units a frame; with a command, its first frame runs it.
std::shared_ptr<AnimatedSpriteData::Animation> prop_animation(const char* name, int32_t frames, float step,
                                                              std::shared_ptr<FunctionData> command = nullptr)
{
    // One drawing layer is copied into each frame, so the frames differ only through the command
    // on the first.
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String(tilePath));
    layer.scale = Vec2(1, 1);
    layer.color = Color_s(255, 255, 255, 255);
    auto a = std::make_shared<AnimatedSpriteData::Animation>();
    a->set_Name(String(name));
    a->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
    for (AnimatedSpriteData::RuntimeFrame_s& frame : a->runtimeFrameArray) {
        frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
        // Displacement is per frame, so a full pass moves the prop by frames times step: 30 frames
        // of 0.05 make "Roll" travel 1.5 units.
        frame.displacement = Vec2(step, 0);
    }
    // Needs at least one frame. Without a command it stores null, which leaves the first frame
    // like the others.
    a->runtimeFrameArray[0].function = std::move(command);
    return a;
}

// One sprite serves the flags, the cans and the spark particles. Only the flags list animation
// names of their own, so renaming "Flag1" or "Flag2" has to be done in machines() too. Their 10
// and 12 frames keep the two apart in length, and each carries its own command object.
std::shared_ptr<AnimatedSpriteData> prop()
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{
        prop_animation("Idle", 8, 0),
        prop_animation("Start", 4, 0.02f),
        prop_animation("Roll", 30, 0.05f),
        prop_animation("Active", 6, 0.03f),
        prop_animation("Flag1", 10, 0, std::make_shared<FunctionData::deactivate_freeze_effect>()),
        prop_animation("Flag2", 12, 0, std::make_shared<FunctionData::deactivate_freeze_effect>()),
        prop_animation("QuakeShake", 5, 0)};
    return sprite;
}

std::shared_ptr<FeedbackData> flash()
{
    auto quake = std::make_shared<FullScreenEffectData>();
    quake->quakeAmount = Fix::from_int(1);
    auto feedback = std::make_shared<FeedbackData>();
    // The quake is held inline in the feedback instead of by path, so assets() has no separate
    // entry for it.
    feedback->fullScreenEffectDataRef = AssetRefOrInline_s<FullScreenEffectData>(quake);
    feedback->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
    feedback->spriteEffectData->desyncPeriod = true;
    feedback->spriteEffectData->emitParticles = true;
    feedback->spriteEffectData->emitPeriod = {12, 12};
    feedback->spriteEffectData->duration = 0.5f;
    return feedback;
}

// Kind is given by the caller and T is deduced. The record is converted to a pointer to Kind
// before boxing, so the boxed type agrees with the type stored beside it.
template <class Kind, class T>
Asset asset(const char* path, std::shared_ptr<T> record)
{
    return {path, type_of<Kind>(), box(std::shared_ptr<Kind>(std::move(record)))};
}

}  // namespace

// Lists each record after those it refers to: the tile image, the prop drawn with it, the flash,
// the decor that uses all three, then the level. The texture named by tile_image() is not in the
// list and has to be provided separately.
std::vector<Asset> assets()
{
    return {asset<SpriteData>(tilePath, tile_image()), asset<AnimatedSpriteData>(propPath, prop()),
            asset<FeedbackData>(flashPath, flash()), asset<DecorData>(decorPath, decor()),
            asset<LevelData>(levelPath, level())};
}

}  // namespace decor_stage
