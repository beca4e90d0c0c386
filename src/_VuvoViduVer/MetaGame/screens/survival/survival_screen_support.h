#pragma once
// What the survival screens share: names and portraits of characters by
// playable index or by character data path (none while the definition is
// not in the cache), the survival configuration's best level and next
// reward, and the look-ups of a layout's nodes that skip a node the layout
// lacks.
//
// Main thread only.

#include "core/string.h"
#include "persistence/asset_ref.h"

#include <cstdint>
#include <memory>
#include <string_view>

class GuiNodeInstance;
class SpriteData;
class SurvivalConfigData;

namespace program::survival_screens {

// The localised display name and the portrait of the character whose data
// has that path; "" and none without one.
String character_name(const String& characterDataPath);
AssetRef_s<SpriteData> character_portrait(const String& characterDataPath);
// The same for a playable character by index (checked): "" and none outside.
String playable_name(int32_t playableId);
AssetRef_s<SpriteData> playable_portrait(int32_t playableId);

// Absent, empty or only white space.
bool is_blank(const String& text);

// The best level of random and weekly runs.
int32_t best_level();
// The survival configuration's next reward level above `level`; -1 without
// a configuration or a reward.
int32_t next_reward_at(int32_t level);
// The survival configuration; none while the root content or it is absent.
std::shared_ptr<SurvivalConfigData> configuration();

// The node of that name under `root` (none without a root or node).
GuiNodeInstance* node(const GuiNodeInstance* root, std::string_view name);
void set_hidden(const GuiNodeInstance* root, std::string_view name, bool hidden);
// The text of a text node.
void set_text(const GuiNodeInstance* root, std::string_view name, const String& text);
// The sprite of a sprite node (none shows nothing).
void set_sprite(const GuiNodeInstance* root, std::string_view name, AssetRef_s<SpriteData> sprite);

// The five move slots of a character's progress ("MOVE_i", "BG_i",
// "OUTLINE_i" for the moves by ascending points): each move's picture
// filled from the previous move's points to its own by `points`, shown
// complete when `reachedPoints` reach it; slots beyond the moves hidden, and
// with `hideFromFirstEmpty` every slot from the first empty one (else only
// the empty pictures).
void show_move_progress(const GuiNodeInstance* root, int32_t playableId, float points, int32_t reachedPoints,
                        bool hideFromFirstEmpty);

}  // namespace program::survival_screens
