/*
 * Turns a character's look into its art: a texture and a sprite for each pose, one animated sprite
 * that plays them, and a portrait. The plans list which poses an animation holds, for how long,
 * and when it strikes; `animation` expands them into single frames and collision boxes. Boxes are
 * measured on the skeleton of the same look and pose that is painted, so they follow the build of
 * the character. Records refer to one another by path, which is why the path helpers serve both
 * sides.
 */
#include "data_folder/textures_sheets.h"

#include "data_folder/textures_poses.h"
#include "framework/content_writer.h"
#include "schema/sprite_data.h"

#include <algorithm>
#include <optional>

namespace textures {

namespace {

// A texture pixel is four sprite pixels; a hundred sprite pixels a world unit.
constexpr int32_t spriteScale = 4;
// 0.04 world units.
constexpr float unitsPerTexel = static_cast<float>(spriteScale) / 100.0f;

// The body part whose position sets the reach of the strike box. `hands` means whichever hand is
// further forward.
enum class Striker : int32_t { frontHand, backHand, frontFoot, hands };

// One pose held for a number of animation frames. The name must be in the pose table, or the
// lookup throws while the art is built.
struct Key {
    const char* pose;
    int32_t frames;
};

// The hit box of an attack: around the striking part as painted at the
// animation's frame `first`, live from there for `frames` frames.
struct Strike {
    Striker by = Striker::frontHand;
    int32_t first = 0;
    int32_t frames = 0;
    CollisionBoxEnum kind = CollisionBoxEnum::hit;
};

struct Plan {
    // Lets a table entry leave out the strike, for animations that hit nobody.
    Plan(const char* name_, std::vector<Key> keys_, std::optional<Strike> strike_ = std::nullopt)
        : name(name_), keys(std::move(keys_)), strike(strike_)
    {
    }

    const char* name;
    std::vector<Key> keys;
    std::optional<Strike> strike;
};

// Strike frames count from the start of the animation, not of a key. "Punch1" shows jab0 on frames
// 0 to 2 and jab1 on 3 to 7, so a strike from 3 for 3 frames is live on 3 to 5, with the arm out.
// Whoever changes the length of an earlier key must move the strike with it.
const std::vector<Plan>& plans()
{
    static const std::vector<Plan> all = {
        {"Stand", {{"idle0", 8}, {"idle1", 8}}},
        {"Walk", {{"walk0", 4}, {"walk1", 4}, {"walk2", 4}, {"walk3", 4}}},
        {"Run", {{"run0", 3}, {"run1", 3}, {"run2", 3}, {"run3", 3}}},
        {"JumpStart", {{"crouch", 3}}},
        {"Jump", {{"jump", 16}}},
        {"Land", {{"crouch", 3}}},
        {"Crouch", {{"crouch", 3}}},
        {"Crouched", {{"crouch", 4}}},
        {"Punch1", {{"jab0", 3}, {"jab1", 5}, {"jab0", 2}}, Strike{Striker::frontHand, 3, 3, CollisionBoxEnum::hit}},
        {"Punch2", {{"jab0", 3}, {"cross1", 5}, {"jab0", 2}}, Strike{Striker::backHand, 3, 3, CollisionBoxEnum::hit}},
        {"Punch3", {{"upper0", 4}, {"upper1", 6}, {"idle0", 4}}, Strike{Striker::frontHand, 4, 4, CollisionBoxEnum::hit}},
        {"Kick", {{"kick0", 4}, {"kick1", 6}, {"kick0", 4}}, Strike{Striker::frontFoot, 4, 5, CollisionBoxEnum::hit}},
        {"JumpKick", {{"jumpkick", 12}}, Strike{Striker::frontFoot, 2, 6, CollisionBoxEnum::hit}},
        {"Special", {{"special0", 6}, {"special1", 10}, {"idle0", 4}}, Strike{Striker::hands, 6, 6, CollisionBoxEnum::hit}},
        {"Fury", {{"fury0", 8}, {"fury1", 16}, {"idle0", 6}}, Strike{Striker::hands, 8, 10, CollisionBoxEnum::hit}},
        {"Grab", {{"grab", 12}}, Strike{Striker::hands, 0, 12, CollisionBoxEnum::grab}},
        {"Throw", {{"throw0", 8}, {"throw1", 8}, {"idle0", 4}}},
        {"StandHitHigh", {{"hurt", 30}}},
        {"AirHit", {{"fall", 20}}},
        {"SmallBounce", {{"bounce", 12}}},
        {"HitGround", {{"lie", 20}}},
        {"StandUp", {{"getup", 12}}},
        {"Die", {{"lie", 30}}},
        {"Guard", {{"guard", 4}}},
        {"GuardHit", {{"guardhit", 6}}},
        {"Block", {{"guard", 40}}},
        {"Victory", {{"victory0", 10}, {"victory1", 10}}},
    };
    return all;
}

// A frame pixel as a world offset from the character's ground point.
Vec2 world_of(Point pixel)
{
    // The ground point is the middle of the frame's bottom edge. Pixel y grows downwards and world
    // y upwards, hence the flip: a pixel 10 right of the middle and 25 above the bottom lands at
    // (0.4, 1.0).
    return {static_cast<float>(pixel.x - frameWidth / 2) * unitsPerTexel,
            static_cast<float>(frameHeight - pixel.y) * unitsPerTexel};
}

// The body's box: around every joint and the head, widened by the limbs,
// centred on the ground point (the hurt box stands symmetric).
BoundingBox2d_s body_box(const Look& look, const Skeleton& body)
{
    const Point joints[] = {body.hip,       body.neck,      body.backElbow, body.backHand,  body.frontElbow,
                            body.frontHand, body.backKnee,  body.backFoot,  body.frontKnee, body.frontFoot};
    // Starts at the head and takes the lowest joint, which need not be a foot: when lying or
    // falling it can be another one.
    int32_t bottom = body.head.y;
    for (const Point& joint : joints) bottom = std::max(bottom, joint.y);
    // 8 pixels above the head point at 100 percent, 10 at 125 percent.
    const int32_t top = body.head.y - 8 * look.sizePercent / 100;
    // The width comes from the two radii alone, not from the joints' x, so an outstretched arm
    // doesn't make the body easier to hit.
    const float halfWidth = static_cast<float>(look.torsoRadius + look.limbRadius) * unitsPerTexel;
    // Just the y of these two points is used; their x of 0 has no meaning.
    const Vec2 low = world_of({0, bottom + look.limbRadius});
    const Vec2 high = world_of({0, top});
    return BoundingBox2d_s(-halfWidth, std::max(0.0f, low.y), halfWidth, high.y);
}

// The box runs from just in front of the ground point to a little past the striking part, so a
// target standing closer than the fist is hit too. It assumes a figure facing towards positive x.
BoundingBox2d_s strike_box(const Look& look, const Skeleton& body, Striker by)
{
    const Point reach = by == Striker::frontFoot ? body.frontFoot
                      : by == Striker::backHand  ? body.backHand
                      : by == Striker::hands     ? (body.frontHand.x >= body.backHand.x ? body.frontHand : body.backHand)
                                                 : body.frontHand;
    const Vec2 end = world_of(reach);
    // Generous around the fist or foot: a blow lands where it looks like it does.
    const float pad = static_cast<float>(look.limbRadius) * unitsPerTexel + 0.25f;
    // For limb radius 3 the pad is 0.12 + 0.25 = 0.37. A fist at (1, 1.5) then gives x 0.2 to 1.37
    // and y 0.76 to 2.24. The lower edge never goes below the ground.
    return BoundingBox2d_s(0.2f, std::max(0.0f, end.y - 2 * pad), end.x + pad, end.y + 2 * pad);
}

std::string texture_path(const std::string& name, std::string_view pose)
{
    return "Textures/" + name + "/" + std::string(pose);
}

// Used both to name the sprite records and to refer to them from animation frames, so the two
// can't drift apart.
std::string sprite_path(const std::string& name, std::string_view pose)
{
    return "Sprites/" + name + "/" + std::string(pose);
}

std::shared_ptr<AnimatedSpriteData::Animation> animation(const std::string& name, const Look& look, const Plan& plan)
{
    // One layer serves as the pattern for all frames; just its sprite path changes from key to
    // key.
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    // The sprite's centre half its height above the ground point.
    layer.position = Vec2(0, static_cast<float>(frameHeight) * unitsPerTexel * 0.5f);
    layer.scale = Vec2(1, 1);
    layer.color = Color_s(255, 255, 255, 255);
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->set_Name(String(plan.name));
    int32_t length = 0;
    for (const Key& key : plan.keys) length += key.frames;
    // One entry a frame, so the size must equal the sum of the key lengths that the loop below
    // walks through: 3 + 5 + 2 = 10 for "Punch1".
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(length);
    // Runs on across the keys and isn't reset, as it counts frames of the whole animation.
    int32_t frame = 0;
    const Key* strikeKey = nullptr;
    for (const Key& key : plan.keys) {
        layer.data.set_Path(String(sprite_path(name, key.pose)));
        for (int32_t i = 0; i < key.frames; ++i, ++frame) {
            AnimatedSpriteData::RuntimeFrame_s& runtime = animation->runtimeFrameArray[frame];
            runtime.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
            // Remembers the pose on show when the strike begins; the box is measured on it. The
            // pointer refers into `plan.keys`, which outlives this call.
            if (plan.strike && frame == plan.strike->first) strikeKey = &key;
        }
    }
    std::vector<AnimatedSpriteData::Box_s> boxes;
    AnimatedSpriteData::Box_s hurt;
    // Measured on the first key's pose and kept for the whole animation, so the hurt box doesn't
    // follow later poses. A plan therefore needs at least one key.
    hurt.box = body_box(look, skeleton(look, pose(plan.keys.front().pose)));
    hurt.type = CollisionBoxEnum::hurtOverride;
    hurt.duration = length;
    boxes.push_back(hurt);
    // A strike whose `first` lies beyond the last frame found no key and adds no boxes.
    if (plan.strike && strikeKey != nullptr) {
        const BoundingBox2d_s reach = strike_box(look, skeleton(look, pose(strikeKey->pose)), plan.strike->by);
        // A grab gets its strike box but no detection box.
        if (plan.strike->kind == CollisionBoxEnum::hit) {
            // The AI starts an attack when its target stands where the blow lands.
            AnimatedSpriteData::Box_s detection;
            // Ends at the same x as the strike box, but starts at the ground point and is at least
            // 3 units high, so a target's height matters less for starting the attack than for
            // being hit.
            detection.box = BoundingBox2d_s(0, 0, reach.max.x, std::max(reach.max.y, 3.0f));
            detection.type = CollisionBoxEnum::detection;
            detection.duration = length;
            boxes.push_back(detection);
        }
        AnimatedSpriteData::Box_s strike;
        strike.box = reach;
        strike.type = plan.strike->kind;
        strike.time = plan.strike->first;
        strike.duration = plan.strike->frames;
        boxes.push_back(strike);
    }
    animation->boxArray = Array<AnimatedSpriteData::Box_s>::from(boxes);
    return animation;
}

}  // namespace

// Takes `other` by value and moves its contents to the end of this one, keeping their order. A
// caller that passes a temporary or a moved Art pays for no copy of the pixels.
void Art::add(Art other)
{
    records.insert(records.end(), std::make_move_iterator(other.records.begin()), std::make_move_iterator(other.records.end()));
    textures.insert(textures.end(), std::make_move_iterator(other.textures.begin()),
                    std::make_move_iterator(other.textures.end()));
}

asset_cache::TextureEntry texture_entry(const std::string& path, const Canvas& canvas)
{
    return {path, fna::texture_content_file(fna::SurfaceFormat::Color, canvas.width(), canvas.height(), {canvas.pixels()})};
}

// Width and height are in sprite pixels. The single quad covers the full sprite, so the texture is
// stretched to that size whatever its own.
std::shared_ptr<SpriteData> sprite_of(const std::string& texturePath, int32_t width, int32_t height)
{
    auto sprite = std::make_shared<SpriteData>();
    sprite->size = {width, height};
    sprite->pixelStyle = SpriteData::PixelStyleEnum::pixelArt;
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String(texturePath));
    quad.destinationRect = {0, 0, width, height};
    sprite->quadArray = Array<SpriteData::Quad_s>{quad};
    return sprite;
}

std::string animated_sprite_path(const std::string& name)
{
    return "AnimatedSprites/" + name;
}

Art character_art(const std::string& name, const Look& look)
{
    Art art;
    // Each pose is painted once, however many animations show it: "crouch" serves JumpStart, Land,
    // Crouch and Crouched.
    for (const NamedPose& named : all_poses()) {
        art.textures.push_back(texture_entry(texture_path(name, named.name), paint_figure(look, named.pose)));
        art.records.push_back(sample_stage::asset<SpriteData>(sprite_path(name, named.name),
                                    sprite_of(texture_path(name, named.name), frameWidth * spriteScale,
                                              frameHeight * spriteScale)));
    }
    auto sprite = std::make_shared<AnimatedSpriteData>();
    std::vector<std::shared_ptr<AnimatedSpriteData::Animation>> animations;
    for (const Plan& plan : plans()) animations.push_back(animation(name, look, plan));
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>::from(animations);
    sprite->ellipseRadiusX = Fix(0xc000);
    sprite->referenceWalkSpeed = Fix(0x1999);
    art.records.push_back(sample_stage::asset<AnimatedSpriteData>(animated_sprite_path(name), sprite));
    return art;
}

std::string portrait_path(const std::string& name)
{
    return "Sprites/" + name + "/Portrait";
}

// Framed on the character's own head: the builds stand taller or shorter,
// so a fixed frame cut one's head off and showed only another's hair. A
// texture of its own, as a sprite draws its textures whole.
Art portrait_art(const std::string& name, const Look& look)
{
    const Pose& standing = pose("idle0");
    // The painted figure and the skeleton must come from the same look and pose, or the crop would
    // miss the head.
    const Canvas figure = paint_figure(look, standing);
    const Point head = skeleton(look, standing).head;
    constexpr int32_t side = 32;
    const std::string texture = "Textures/" + name + "/Portrait";
    Art art;
    // The head point lands 16 pixels from the left and 12 from the top, which leaves 20 rows below
    // it for the neck and shoulders. A crop reaching past the figure's frame is filled with
    // transparent pixels.
    art.textures.push_back(texture_entry(texture, figure.cropped(head.x - side / 2, head.y - side * 3 / 8, side, side)));
    // The 32 texels are drawn 120 sprite pixels wide, a scale of 3.75, so `spriteScale` doesn't
    // apply to the portrait.
    art.records.push_back(sample_stage::asset<SpriteData>(portrait_path(name), sprite_of(texture, 120, 120)));
    return art;
}

}  // namespace textures
