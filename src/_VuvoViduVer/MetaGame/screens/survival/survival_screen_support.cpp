/*
 * Turns playable indices and data paths into names and portraits, reads levels from the statistics
 * and the configuration, and writes into layout nodes found by name. Missing data comes back as an
 * empty value and a missing node is skipped, so callers need no checks of their own. The index
 * functions go through the path functions, and the setters all find their node through one
 * look-up. show_move_progress builds on these to draw a character's row of move slots.
 */
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"
#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "gameplay/survival/survival_config_queries.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_text_instance.h"
#include "persistence/asset_cache.h"
#include "platform/main_text.h"
#include "schema/character_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival_global_stats.h"
#include "core/utils_math.h"
#include "core/utils_collections.h"

#include <algorithm>

namespace program::survival_screens {

namespace {

// Looks only in the cache, so a name or portrait can be empty on one update and present on a later
// one.
std::shared_ptr<CharacterData> character_data(const String& path)
{
    if (is_blank(path)) return nullptr;
    return asset_cache::try_get_asset_in_cache<CharacterData>(path);
}

String playable_path(int32_t playableId)
{
    // The range is checked before the playable is fetched; an outside index becomes an empty path,
    // which the callers turn into an empty name or portrait.
    if (playableId < 0 || playableId >= character_selection::playable_count()) return String("");
    const auto playable = character_selection::playable_at(playableId);
    return playable && !playable->characterRef.IsNull() ? playable->characterRef.Path() : String("");
}

}  // namespace

String character_name(const String& characterDataPath)
{
    const auto data = character_data(characterDataPath);
    return data ? main_::get_string(data->displayName) : String("");
}

AssetRef_s<SpriteData> character_portrait(const String& characterDataPath)
{
    const auto data = character_data(characterDataPath);
    return data ? data->portraitSpriteRef : AssetRef_s<SpriteData>();
}

String playable_name(int32_t playableId)
{
    return character_name(playable_path(playableId));
}

AssetRef_s<SpriteData> playable_portrait(int32_t playableId)
{
    return character_portrait(playable_path(playableId));
}

bool is_blank(const String& text)
{
    const std::string_view view = text.view_or_empty();
    // An empty view passes, as all_of holds for no characters. The range from tab to carriage
    // return also takes in line feed, vertical tab and form feed.
    return std::all_of(view.begin(), view.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

int32_t best_level()
{
    const auto& stats = SurvivalGlobalStats::get_stats();
    return std::max(stats.maxLevelIdAttainedRandom, stats.maxLevelIdAttainedWeeklyChallenge);
}

std::shared_ptr<SurvivalConfigData> configuration()
{
    // The root content is tested first because the meta game configuration is dereferenced without
    // a check of its own.
    return GameScreen::root_content_loaded() ? main_::get_MetaGameConfig()->survivalConfig.get() : nullptr;
}

int32_t next_reward_at(int32_t level)
{
    const auto config = configuration();
    return config ? survival::get_next_reward_at(*config, level) : -1;
}

GuiNodeInstance* node(const GuiNodeInstance* root, std::string_view name)
{
    return root ? root->find_node_in_children(name) : nullptr;
}

void set_hidden(const GuiNodeInstance* root, std::string_view name, bool hidden)
{
    if (GuiNodeInstance* found = node(root, name)) found->_isHidden = hidden;
}

void set_text(const GuiNodeInstance* root, std::string_view name, const String& text)
{
    // The cast gives null both for a missing node and for one of another type, so either is left
    // untouched.
    if (auto* found = dynamic_cast<GuiTextInstance*>(node(root, name))) found->_text = text;
}

void set_sprite(const GuiNodeInstance* root, std::string_view name, AssetRef_s<SpriteData> sprite)
{
    if (auto* found = dynamic_cast<GuiSpriteInstance*>(node(root, name))) found->_sprite = sprite.get();
}

// Each slot covers the stretch from the previous move's points to its own. With moves at 10 and 30
// and 20 points, slot 0 is full and slot 1 stands halfway from 10 to 30. The moves must come in
// ascending order for these stretches to follow one another.
void show_move_progress(const GuiNodeInstance* root, int32_t playableId, float points, int32_t reachedPoints,
                        bool hideFromFirstEmpty)
{
    constexpr int32_t slots = 5;
    const auto playable = playableId >= 0 && playableId < character_selection::playable_count()
                              ? character_selection::playable_at(playableId)
                              : nullptr;
    const auto moves = playable ? playable->get_sorted_alternate_move_list() : List<MetaGameConfigData::AlternateMoveWithEnum_s>();
    // Moves past the fifth are not drawn.
    const int32_t count = moves.is_null() ? 0 : std::min(moves.Count(), slots);
    const auto globals = GameScreen::root_content_loaded() ? main_::get_Globals() : nullptr;
    bool emptySeen = false;
    int32_t lower = 0;
    for (int32_t i = 0; i < slots; ++i) {
        const std::string index = std::to_string(i);
        float fill = 0.0f;
        if (i < count) {
            const int32_t upper = moves[i].moveData->pointsToUnlock;
            fill = math::clamp_and_get_cursor(points, static_cast<float>(lower), static_cast<float>(upper));
            // Advanced outside the test for the picture node, so a layout lacking one slot's
            // picture still gives the next slot its right start.
            lower = upper;
            if (auto* picture = dynamic_cast<GuiSpriteInstance*>(node(root, "MOVE_" + index))) {
                // The picture array starts with the move whose enum value is 1, hence the shift by
                // one.
                const int32_t kind = static_cast<int32_t>(moves[i].moveEnum) - 1;
                // The picture depends on reachedPoints and the fill on points, so a caller can
                // pass a moving value for the fill and a settled one for the picture.
                picture->_sprite = reachedPoints >= upper && globals
                                       ? utils::try_get_or_clamp_index_at(globals->guiMovesMiniArray, kind).get()
                                       : nullptr;
                picture->_fillXmin = -1.0f;
                picture->_fillXmax = fill;
                picture->_fillSkew = 0.25f;
            }
        }
        // Once set it stays set. With fills of 1, 0.5 and 0, hideFromFirstEmpty keeps slots 0 and
        // 1 and hides the rest whole; without it slot 2 keeps its background and outline and loses
        // only its picture.
        emptySeen = emptySeen || i >= count || fill == 0.0f;
        const bool slotHidden = i >= count || (hideFromFirstEmpty && emptySeen);
        set_hidden(root, "MOVE_" + index, slotHidden || fill == 0.0f);
        set_hidden(root, "BG_" + index, slotHidden);
        set_hidden(root, "OUTLINE_" + index, slotHidden);
    }
}

}  // namespace program::survival_screens
