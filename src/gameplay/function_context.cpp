/*
 * Fills in who runs a command from what the host knows: a sprite's frame, an object or a
 * character. Fields the host cannot supply stay null, so commands must allow for that.
 */
#include "gameplay/function_context.h"

#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/physical_object_base.h"

FunctionContext_s::FunctionContext_s(AnimatedSprite* frameSprite) : sprite(frameSprite)
{
    if (game::character) {
        character = game::character.get();
        body = character;
    } else {
        body = game::currentBody;
    }
}

FunctionContext_s::FunctionContext_s(PhysicalObjectBase* runningBody, AnimatedSprite* frameSprite,
                                     std::shared_ptr<LevelObject> object)
    : levelObject(std::move(object))
{
    if (runningBody != nullptr) {
        body = runningBody;
        // A type derived from Character gives null here, though body is still set.
        character = exact_cast<Character>(runningBody);
        sprite = runningBody->sprite.get();
    }
    // Comes last so that the given sprite wins over the body's own.
    if (frameSprite != nullptr) sprite = frameSprite;
}

FunctionContext_s FunctionContext_s::of_character(Character& character, std::shared_ptr<LevelObject> object)
{
    FunctionContext_s context(std::move(object));
    context.body = &character;
    context.character = &character;
    context.sprite = character.sprite.get();
    return context;
}

PhysicalObjectBase* FunctionContext_s::MainBody() const
{
    return character != nullptr ? character : body;
}
