/*
 * Copies the given hit into one object per thread, allocated once, and returns that.
 */
#include "gameplay/objects/delivered_hit.h"

namespace delivered_hit {

std::shared_ptr<CharacterData::Hit>& copy_of(const CharacterData::Hit& hit)
{
    thread_local std::shared_ptr<CharacterData::Hit> copy = std::make_shared<CharacterData::Hit>();
    *copy = hit;
    return copy;
}

}  // namespace delivered_hit
