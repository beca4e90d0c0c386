#pragma once
// FunctionContext_s: what a running command knows about who runs it and
// where its answer goes. Built by the host that runs a command (a level
// object, an animation frame, a character, an object, a behaviour-tree
// node), passed by reference to FunctionData::execute, read back for the
// result. A plain value of the thread stepping the game; it owns nothing it
// names except a share of the level object, which lives in level data.

#include "schema/level_object.h"

#include <cstdint>
#include <memory>
#include <utility>

class AnimatedSprite;
class Character;
class PhysicalObjectBase;

// The answer of a command: `none` for an action, `positive` or `negative`
// for a condition (negative also means "not finished yet" for a command that
// waits on a timeline).
enum class FunctionResultEnum : int32_t { none = 0, positive = 1, negative = 2 };

struct FunctionContext_s {
    AnimatedSprite* sprite = nullptr;          // not owned
    std::shared_ptr<LevelObject> levelObject;  // the trigger, timeline or spawner running the command
    PhysicalObjectBase* body = nullptr;        // not owned
    Character* character = nullptr;            // not owned; the target of the character kinds
    FunctionResultEnum result = FunctionResultEnum::none;

    FunctionContext_s() = default;
    // Run by a level object: nothing else is set.
    explicit FunctionContext_s(std::shared_ptr<LevelObject> object) : levelObject(std::move(object)) {}
    // Run by a sprite's frame: the body and character are the facade's acting
    // character; without one the body is the object being animated and there
    // is no character.
    explicit FunctionContext_s(AnimatedSprite* frameSprite);
    // Run on behalf of an object: `body` (when set) gives the character when
    // it is exactly a Character, and its sprite; a `frameSprite` given
    // replaces that sprite.
    FunctionContext_s(PhysicalObjectBase* runningBody, AnimatedSprite* frameSprite, std::shared_ptr<LevelObject> object);
    // Run on a character's behalf (its definition's events, its moves'
    // conditions and links, its spawner's action): body and character are
    // the character, the sprite is its own, the level object is `object`.
    static FunctionContext_s of_character(Character& character, std::shared_ptr<LevelObject> object = nullptr);

    // The character when set, else the body.
    PhysicalObjectBase* MainBody() const;
    void set_result(bool positive) { result = positive ? FunctionResultEnum::positive : FunctionResultEnum::negative; }
};
