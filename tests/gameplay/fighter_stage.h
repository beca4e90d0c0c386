#pragma once
// FighterStage: the world stage's level with one fighter definition whose sprite has
// the named animations a test asks for (each a number of frames with the
// sprite's default hurt box), and helpers to add moves and links, spawn
// fighters and run their state directly with the intents a test sets (the
// controller's own update is not run, so the intents stay as written).

#include "gameplay/characters/character.h"
#include "schema/character_data.h"
#include "world_stage.h"

#include <initializer_list>
#include <string>
#include <utility>

class FighterStage : public WorldStage {
protected:
    using K = CharacterStateKind;
    using C = MoveConditionEnum;
    using M = MoveCommandEnum;
    using Move = CharacterData::Move;
    using Link = CharacterData::Link;

    void SetUp() override
    {
        WorldStage::SetUp();
        sprite = std::make_shared<AnimatedSpriteData>();
        sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(0);
        put("Sprites/fighter", sprite);
        data = std::make_shared<CharacterData>();
        data->spriteDataRef.set_Path("Sprites/fighter");
        data->maxStamina = Fix::from_int(100);
        put("Characters/fighter", data);
        animations({{"Stand", 6}, {"Walk", 8}});
    }

    // The sprite's animations: (name, frames) in order; the look-ups are rebuilt.
    void animations(std::initializer_list<std::pair<const char*, int32_t>> list)
    {
        Array<std::shared_ptr<AnimatedSpriteData::Animation>> array(static_cast<int32_t>(list.size()));
        int32_t i = 0;
        for (const auto& [name, frames] : list) {
            auto animation = std::make_shared<AnimatedSpriteData::Animation>();
            animation->set_Name(String(name));
            animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
            array[i++] = animation;
        }
        sprite->animationArray = array;
        sprite->on_root_asset_modified("Sprites/fighter");
    }

    // A move appended to the definition (its animation of the same name must exist to play).
    std::shared_ptr<Move> add_move(const char* name, C condition, StanceEnum stance = StanceEnum::standOrCrouch,
                                   M command = M::none)
    {
        auto move = std::make_shared<Move>();
        move->set_Name(String(name));
        move->startCondition = condition;
        move->startStance = stance;
        move->command = command;
        const int32_t count = data->moveArray.Length();
        Array<std::shared_ptr<Move>> moves(count + 1);
        for (int32_t i = 0; i < count; ++i) moves[i] = data->moveArray[i];
        moves[count] = move;
        data->moveArray = moves;
        rebuild();
        return move;
    }

    std::shared_ptr<Link> add_link(const std::shared_ptr<Move>& from, const char* to, C condition, Fix first = Fix(),
                                   Fix last = Fix::MaxValue)
    {
        auto link = std::make_shared<Link>();
        link->set_Name(to ? String(to) : String());
        link->linkCondition = condition;
        link->firstFrame = first;
        link->lastFrame = last;
        const int32_t count = from->linkArray.Length();
        Array<std::shared_ptr<Link>> links(count + 1);
        for (int32_t i = 0; i < count; ++i) links[i] = from->linkArray[i];
        links[count] = link;
        from->linkArray = links;
        rebuild();
        return link;
    }

    // The definition's tables again (after a test changed moves in place).
    void rebuild() { data->on_root_asset_modified("Characters/fighter"); }

    // A fighter of player `playerId` (-1: an enemy with an AI controller), made the acting character.
    std::shared_ptr<Character> spawn(int32_t playerId = 0, FixVec3 at = {})
    {
        auto character = Character::spawn(AssetRef_s<CharacterData>(String("Characters/fighter")), playerId, at, -1, 0,
                                          Fix::from_int(-1), nullptr);
        character->teamId = playerId >= 0 ? 0 : 1;
        game::character = character;
        return character;
    }

    // One run of the current state's Update, as the character's frame runs it.
    static void update(const std::shared_ptr<Character>& character)
    {
        game::character = character;
        const std::shared_ptr<CharacterState> state = character->state;
        state->Update();
    }

    static std::string animation_of(const Character& character)
    {
        return std::string(character.sprite->AnimationName().view_or_empty());
    }

    static std::string move_of(const Character& character)
    {
        const auto move = character.CurrentMoveData();
        return move ? std::string(move->name.view_or_empty()) : std::string();
    }

    std::shared_ptr<AnimatedSpriteData> sprite;
    std::shared_ptr<CharacterData> data;
};
