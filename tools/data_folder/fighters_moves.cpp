/*
 * Builds the small records that move lists are made of: each builder sets the fields its arguments
 * decide and leaves the others at the record's defaults, which the caller may still change on the
 * returned pointer.
 */
#include "data_folder/fighters_moves.h"

namespace fighters {

std::shared_ptr<CharacterData::Move> move(const char* name, MoveConditionEnum condition, StanceEnum stance)
{
    auto move = std::make_shared<CharacterData::Move>();
    move->set_Name(String(name));
    move->startCondition = condition;
    move->startStance = stance;
    return move;
}

std::shared_ptr<CharacterData::Move> weapon_move(const char* name, WeaponTypeEnum weapon, const char* animation)
{
    auto swing = move(name, MoveConditionEnum::pressX, StanceEnum::stand);
    swing->weaponType = weapon;
    swing->overrideAnimationName = String(animation);
    // Only weaponHitId is set on this hit; its damages and forces stay at their defaults.
    auto struck = std::make_shared<CharacterData::Hit>();
    struck->weaponHitId = 0;
    swing->hitArray = hits(std::move(struck));
    return swing;
}

std::shared_ptr<CharacterData::Link> chain_link(const char* next, int32_t first, int32_t last)
{
    auto link = std::make_shared<CharacterData::Link>();
    link->set_Name(String(next));
    link->linkCondition = MoveConditionEnum::pressX;
    link->firstFrame = Fix::from_int(first);
    link->lastFrame = Fix::from_int(last);
    // The frame window is not enough by itself: with chain_link(next, 8, 16), X between those
    // frames continues the chain only if this move has hit.
    link->mustHitBefore = true;
    return link;
}

std::shared_ptr<CharacterData::Hit> hit(int32_t damages, Fix push, Fix lift)
{
    auto hit = std::make_shared<CharacterData::Hit>();
    hit->damages = Fix::from_int(damages);
    hit->horizontalForce = push;
    hit->verticalForce = lift;
    hit->juggleHorizontalSpeed = Fix();
    return hit;
}

Array<std::shared_ptr<CharacterData::Hit>> hits(std::shared_ptr<CharacterData::Hit> one)
{
    return Array<std::shared_ptr<CharacterData::Hit>>{std::move(one)};
}

}  // namespace fighters
