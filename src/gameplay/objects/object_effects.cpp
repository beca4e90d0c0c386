#include "gameplay/objects/object_effects.h"

#include "persistence/asset_cache.h"
#include "persistence/type_of.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace object_effects {

namespace {

// Whether the cache holds the feedback. The level objects ask it for the
// same few global looks every step while those looks do not play (a look
// the data lacks never does: 1,200 instructions a step on the sample's first
// stage), so each thread keeps the last answers by the path's text until the
// cache's version moves, which every add, remove and replace does.
bool in_cache(const AssetRef_s<FeedbackData>& feedback)
{
    struct Known {
        String path;
        uint32_t version = 0;
        bool present = false;
    };
    thread_local std::array<Known, 8> known{};
    thread_local size_t next = 0;
    const uint32_t version = asset_cache::get_assetByIdVersion();
    for (const Known& entry : known)
        if (entry.version == version && entry.path.same_instance(feedback.path)) return entry.present;
    const bool present = asset_cache::contains_asset(feedback.Path(), type_of<FeedbackData>());
    known[next] = {feedback.path, version, present};
    next = (next + 1) % known.size();
    return present;
}

}  // namespace

void add(AnimatedSprite& sprite, AssetRef_s<FeedbackData>& feedback)
{
    if (feedback.IsNull() || sprite.feedback_is_playing(feedback)) return;
    if (!in_cache(feedback)) return;
    sprite.add_feedback(feedback, false);
}

}  // namespace object_effects
