/*
 * Answers queries on an animated sprite, which may be a proxy that borrows from a base sprite.
 * on_root_asset_modified has to run before the look-ups: it fills the name table, slot table and
 * hurt box of a sprite without a base, and clears them on a proxy, whose queries go to the base.
 * get_animation turns a slot or name into an index with get_animation_id and applies it to the
 * array from RuntimeAnimArray; a failed look-up gives the shared missing animation instead of
 * null.
 */
#include "schema/sprite_data.h"

#include "core/utils_log.h"
#include "core/utils_text.h"
#include "persistence/asset_cache.h"

#include <ctime>
#include <string>

namespace {

bool is_blank(const String& text)
{
    return utils::is_null_or_whitespace(text.view_or_empty());
}

// The first box of a kind in array order, or an all-zero box.
BoundingBox2d_s first_box_of(const Array<AnimatedSpriteData::Box_s>& boxes, CollisionBoxEnum kind)
{
    if (boxes.is_null()) return BoundingBox2d_s::zero;
    for (const AnimatedSpriteData::Box_s& box : boxes)
        if (box.type == kind) return box.box;
    return BoundingBox2d_s::zero;
}

// HasProxy, asked by the queries below some hundred times a step: most
// sprites have no base, and their empty path is answered here before the
// reference's test for a blank text, a call of its own.
bool has_proxy(const AnimatedSpriteData& sprite)
{
    return !sprite.baseSprite.path.view_or_empty().empty() && sprite.HasProxy();
}

bool is_christmas_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, so 11 is December; the day is the machine's local one.
    return local.tm_mon == 11 && local.tm_mday == 25;
}

}  // namespace

bool AnimatedSpriteData::SpriteDrawingCommand_s::ShouldBeDrawn() const
{
    // The clock is read only for drawable commands flagged isXmasEgg, as the earlier tests
    // short-circuit.
    return is_drawable() && (!isXmasEgg || is_christmas_today());
}

Color_s AnimatedSpriteData::Box_s::get_color_by_type(CollisionBoxEnum type)
{
    switch (type) {
    case CollisionBoxEnum::hit: return {0, 0, 255, 255};
    case CollisionBoxEnum::hurtOverride: return {170, 0, 0, 255};
    case CollisionBoxEnum::hurtAdd: return {255, 0, 0, 255};
    case CollisionBoxEnum::detection: return {221, 221, 0, 255};
    case CollisionBoxEnum::grab: return {0, 194, 250, 255};
    case CollisionBoxEnum::push: return {0, 255, 0, 255};
    default: return Color_s::white;
    }
}

// The end is exclusive: a box with time 3 and duration 2 is active from 3 up to but not at 5, so
// one starting at 5 takes over without overlap.
bool AnimatedSpriteData::Box_s::is_active(float t) const
{
    return static_cast<float>(time) <= t && t < static_cast<float>(time + duration);
}

// One instance serves all sprites, so a change made through it would show everywhere. It holds one
// frame with one default drawing command, so code reading the first of either finds it.
const std::shared_ptr<AnimatedSpriteData::Animation>& AnimatedSpriteData::defaultMissingAnimation()
{
    static const std::shared_ptr<Animation> missing = [] {
        auto animation = std::make_shared<Animation>();
        animation->name = String("Missing");
        RuntimeFrame_s frame;
        frame.drawingCommandArray = Array<SpriteDrawingCommand_s>(1);
        animation->runtimeFrameArray = Array<RuntimeFrame_s>{frame};
        return animation;
    }();
    return missing;
}

Array<std::shared_ptr<AnimatedSpriteData::Animation>> AnimatedSpriteData::RuntimeAnimArray()
{
    // A chain is a handful of assets: checking each step against the walk so
    // far finds a loop (A -> B -> A, A -> A) without allocating.
    AnimatedSpriteData* current = this;
    for (int32_t steps = 0; current != nullptr && has_proxy(*current); ++steps) {
        AnimatedSpriteData* next = current->baseSprite.get().get();
        AnimatedSpriteData* seen = this;
        // Compares next with each sprite from this up to current. For A -> B -> A, step 0 checks B
        // against A and moves on; step 1 checks A against A, releases B's reference and returns an
        // empty array.
        for (int32_t i = 0; i <= steps && next != nullptr; ++i, seen = seen->baseSprite.strongRef.get())
            if (seen == next) {
                // The cached references of a loop own each other: the one
                // closing it lets go, so the chain is freed with the cache.
                current->baseSprite.release();
                return Array<std::shared_ptr<Animation>>::empty();
            }
        current = next;
    }
    return current != nullptr ? current->animationArray : Array<std::shared_ptr<Animation>>::empty();
}

// Only the direct base is asked, unlike the full walk of RuntimeAnimArray. When the base cannot be
// obtained, the sprite's own value is used; ReferenceWalkSpeed and MainHurtBox follow the same
// rule.
Fix AnimatedSpriteData::EllipseRadiusX()
{
    if (!has_proxy(*this)) return ellipseRadiusX;
    const std::shared_ptr<AnimatedSpriteData> base = baseSprite.get();
    return base ? base->ellipseRadiusX : ellipseRadiusX;
}

Fix AnimatedSpriteData::ReferenceWalkSpeed()
{
    if (!has_proxy(*this)) return referenceWalkSpeed;
    const std::shared_ptr<AnimatedSpriteData> base = baseSprite.get();
    return base ? base->referenceWalkSpeed : referenceWalkSpeed;
}

FixBoundingBox2d_s AnimatedSpriteData::MainHurtBox()
{
    if (!has_proxy(*this)) return _mainHurtBox;
    const std::shared_ptr<AnimatedSpriteData> base = baseSprite.get();
    return base ? base->_mainHurtBox : _mainHurtBox;
}

int32_t AnimatedSpriteData::get_animation_id(AnimationEnum slot, bool silent)
{
    AnimatedSpriteData* owner = this;
    std::shared_ptr<AnimatedSpriteData> base;
    if (has_proxy(*this)) {
        base = baseSprite.get();
        // A null base leaves the id at -1; there is no fallback to the proxy's own tables, which
        // are cleared.
        owner = base.get();
    }
    const auto index = static_cast<int32_t>(slot);
    int32_t id = -1;
    if (owner != nullptr && !owner->_animationIdByEnum.is_null() && index >= 0 && index < owner->_animationIdByEnum.Length())
        id = owner->_animationIdByEnum[index];
    if (id == -1 && !silent) {
        const std::string_view name =
            index >= 0 && index < animationSlotCount ? animationEnumNameArray[static_cast<size_t>(index)] : "count";
        utils::log_write_line("Error", "Did not find default anim: " + std::string(name), utils::LogImportanceEnum::info);
    }
    return id;
}

int32_t AnimatedSpriteData::get_animation_id(const String& name)
{
    if (name.is_null()) return -1;
    AnimatedSpriteData* owner = this;
    std::shared_ptr<AnimatedSpriteData> base;
    if (has_proxy(*this)) {
        base = baseSprite.get();
        owner = base.get();
    }
    int32_t id = -1;
    if (owner != nullptr && !owner->_animationIdByName.is_null()) owner->_animationIdByName.TryGetValue(name, id);
    return id;
}

namespace {

std::shared_ptr<AnimatedSpriteData::Animation> animation_at(const Array<std::shared_ptr<AnimatedSpriteData::Animation>>& animations,
                                                            int32_t id)
{
    // A negative id returns before the array is touched; the other tests cover an index past the
    // end and an empty entry.
    if (id < 0 || id >= animations.Length() || !animations[id]) return AnimatedSpriteData::defaultMissingAnimation();
    return animations[id];
}

}  // namespace

std::shared_ptr<AnimatedSpriteData::Animation> AnimatedSpriteData::get_animation(AnimationEnum slot)
{
    return animation_at(RuntimeAnimArray(), get_animation_id(slot, false));
}

std::shared_ptr<AnimatedSpriteData::Animation> AnimatedSpriteData::get_animation(const String& name)
{
    return animation_at(RuntimeAnimArray(), get_animation_id(name));
}

// Returns a reference into either the command or this sprite's spriteReplaceArray, so it lasts no
// longer than its owner. Without a replacement table or a matching path, the command's own
// reference is used.
AssetRef_s<SpriteData>& AnimatedSpriteData::get_spriteRef(SpriteDrawingCommand_s& command)
{
    AssetRef_s<SpriteData>* chosen = &command.data;
    int32_t index = -1;
    if (!_spriteReplaceByPath.is_null() && !command.data.IsNull() && _spriteReplaceByPath.TryGetValue(command.data.path, index))
        chosen = &spriteReplaceArray[index].spriteRef;
    return *chosen;
}

// Needs the name table filled, since it looks the animation up by name. It overwrites _mainHurtBox
// even when it fails. On success the box is made symmetric and set on the ground: a max of (1.5,
// 3.75) gives (-1.5, 0) to (1.5, 3.75), and the original min is dropped.
bool AnimatedSpriteData::try_get_hurt_override_box(const String& name)
{
    const std::shared_ptr<Animation> animation = get_animation(name);
    _mainHurtBox = FixBoundingBox2d_s(first_box_of(animation->boxArray, CollisionBoxEnum::hurtOverride));
    if (_mainHurtBox == FixBoundingBox2d_s::zero) return false;
    _mainHurtBox = FixBoundingBox2d_s::new_from_points({-_mainHurtBox.max.x, Fix()}, _mainHurtBox.max);
    return true;
}

void AnimatedSpriteData::on_root_asset_modified(const String& /*path*/)
{
    if (HasProxy()) {
        if (is_blank(paletteRef.path) && !spriteReplaceArray.is_null() && spriteReplaceArray.Length() > 0) {
            _spriteReplaceByPath = Dictionary<String, int32_t>::make(spriteReplaceArray.Length());
            for (int32_t i = 0; i < spriteReplaceArray.Length(); ++i)
                _spriteReplaceByPath.set_Item(
                    String(asset_cache::convert_asset_path_to_standalone(spriteReplaceArray[i].path.view_or_empty())), i);
        }
        _animationIdByName = nullptr;
        _animationIdByEnum = nullptr;
        _mainHurtBox = FixBoundingBox2d_s::zero;
        return;
    }
    _animationIdByName = Dictionary<String, int32_t>::make(animationArray.is_null() ? 0 : animationArray.Length());
    _animationIdByEnum = Array<int32_t>(animationSlotCount);
    // 0 is a valid animation index, so unfilled slots need -1 to read as not found.
    for (int32_t slot = 0; slot < animationSlotCount; ++slot) _animationIdByEnum[slot] = -1;
    _mainHurtBox = FixBoundingBox2d_s::zero;
    const int32_t count = animationArray.is_null() ? 0 : animationArray.Length();
    for (int32_t i = 0; i < count; ++i) {
        const std::shared_ptr<Animation>& animation = animationArray[i];
        if (!animation) continue;
        // When names repeat, the later animation replaces the earlier one here and in the slot
        // table.
        _animationIdByName.set_Item(animation->name, i);
        for (int32_t slot = 0; slot < animationSlotCount; ++slot)
            if (animation->name.view_or_empty() == animationEnumNameArray[static_cast<size_t>(slot)] && !animation->name.is_null()) {
                _animationIdByEnum[slot] = i;
                animation->_enum = static_cast<AnimationEnum>(slot);
            }
    }
    // The first listed name whose animation has a hurtOverride box decides the result. After these
    // comes the first animation, then a fixed box 2 wide and 4 high. This must follow the loop
    // above, which fills the table the names are looked up in.
    for (const char* name : {"Stand", "Default", "Idle", "stand", "default", "idle"})
        if (try_get_hurt_override_box(String(name))) return;
    if (count > 0 && animationArray[0] && try_get_hurt_override_box(animationArray[0]->name)) return;
    _mainHurtBox = FixBoundingBox2d_s(Fix::from_int(-1), Fix(), Fix::from_int(1), Fix::from_int(4));
}
