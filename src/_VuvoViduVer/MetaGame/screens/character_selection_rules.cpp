/*
 * Answers the questions character selection asks about locks, alternate moves and palettes from
 * the root configuration, the save game and the replicated menu. The functions keep no state of
 * their own, so the screen and its GUI get the same answer from the same data. Character lookups
 * go through playable_at, which clamps, so a caller that needs a strict range check must make it
 * first.
 */
#include "_VuvoViduVer/MetaGame/screens/character_selection_rules.h"

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "core/utils_collections.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <string_view>

namespace program::character_selection {

namespace {

struct UnlockState {
    int32_t nextUnlockablePackId = 0;
    bool tovinIsUnlocked = false;
    bool pibIsUnlocked = false;
};

UnlockState unlock_state()
{
    // A missing global state and a menu of another type both end as null here and lead to the save
    // game.
    const auto* menu = dynamic_cast<const MetaGameGlobalState::Menu::CharacterSelection*>(
        online::GlobalState() ? online::GlobalState()->currentMenu.get() : nullptr);
    if (menu) return {menu->nextUnlockablePackId, menu->tovinIsUnlocked, menu->pibIsUnlocked};
    // Without a save the defaults apply: pack members and the two flagged characters are locked,
    // the others open.
    if (!saveGame) return {};
    return {saveGame->nextUnlockablePackId, saveGame->didShowTovinUnlocked, saveGame->pibUnlocked};
}

std::string_view path_of(const AssetRef_s<CharacterData>& ref)
{
    return ref.Path().view_or_empty();
}

}  // namespace

int32_t playable_count()
{
    if (!GameScreen::root_content_loaded()) return 0;
    const auto& playables = main_::get_MetaGameConfig()->playableCharacterArray;
    return playables.is_null() ? 0 : playables.Length();
}

std::shared_ptr<PlayableCharacter> playable_at(int32_t index)
{
    if (!GameScreen::root_content_loaded()) return nullptr;
    return utils::try_get_or_clamp_index_at(main_::get_MetaGameConfig()->playableCharacterArray, index);
}

// The two flags are tested before the packs, so a flagged character's pack membership has no
// effect.
bool is_character_unlocked(int32_t characterIndex)
{
    const std::shared_ptr<PlayableCharacter> character = playable_at(characterIndex);
    if (!character) return false;
    const UnlockState state = unlock_state();
    if (character->isKex4Tovin) return state.tovinIsUnlocked;
    if (character->isKex3Pib) return state.pibIsUnlocked;
    const auto& packs = main_::get_MetaGameConfig()->unlockablePackArray;
    const int32_t packCount = packs.is_null() ? 0 : packs.Length();
    for (int32_t pack = 0; pack < packCount; ++pack) {
        if (!packs[pack] || packs[pack]->characterArray.is_null()) continue;
        // The first pack that holds the character decides. With nextUnlockablePackId 2, packs 0
        // and 1 are open and pack 2 is locked.
        for (const AssetRef_s<CharacterData>& member : packs[pack]->characterArray)
            if (path_of(member) == path_of(character->characterRef)) return pack < state.nextUnlockablePackId;
    }
    // A character in no pack needs no unlocking.
    return true;
}

bool is_alt_move_unlocked(int32_t points, const AlternateMove& move)
{
    return points >= move.pointsToUnlock;
}

std::shared_ptr<AlternateMove> existing_move(const PlayableCharacter& character, AlternateMoveEnum kind)
{
    std::shared_ptr<AlternateMove> move = character.get_alternate_move(kind);
    return move && move->nameArray.Length() > 1 ? move : nullptr;
}

bool is_alt_move_available(int32_t points, const std::shared_ptr<AlternateMove>& move)
{
    // Two names are required because the GUI reads the standard name at 0 and the alternate one at
    // 1.
    return move && !move->nameArray.is_null() && move->nameArray.Length() > 1 && is_alt_move_unlocked(points, *move);
}

bool is_any_alt_move_available(int32_t characterIndex, int32_t points)
{
    const std::shared_ptr<PlayableCharacter> character = playable_at(characterIndex);
    if (!character) return false;
    for (AlternateMoveEnum kind : moveKinds)
        if (is_alt_move_available(points, character->get_alternate_move(kind))) return true;
    return false;
}

int32_t palette_count(const PlayableCharacter& character)
{
    return 1 + (character.alternateSkinArray.is_null() ? 0 : character.alternateSkinArray.Length());
}

// Starting at palette 3 with count 3, dir 1 and palette 0 held by another, the search wraps 3 to
// 0, finds it taken and settles on 1.
int32_t free_palette(int32_t palette, int32_t dir, int32_t count, std::span<const int32_t> othersOnCharacter)
{
    if (count <= 1) return 0;
    // The remainder of a negative number is negative in C++, so the count is added back: -1 with
    // count 3 becomes 2.
    const auto normalised = [count](int32_t value) { return ((value % count) + count) % count; };
    // Three other players can block three palettes at most, so four passes find a free one when
    // the character has four or more. When every palette is held, the result is a held one: count
    // 2 with both taken, starting at 0, ends at 0 again.
    for (int32_t pass = 0; pass < paletteSearchPasses; ++pass) {
        palette = normalised(palette);
        bool taken = false;
        for (int32_t other : othersOnCharacter) taken = taken || other == palette;
        if (!taken) break;
        palette += dir;
    }
    // The last step may have left the range, so the value is wrapped once more.
    return normalised(palette);
}

// Five characters give 0, and each further one moves the sides by 53.5.
float grid_side_offset(int32_t n)
{
    const float width = static_cast<float>(n) * 535.0f / 5.0f;
    return (width - 535.0f) / 2.0f;
}

const char* move_notation(AlternateMoveEnum kind, bool legacyMode, bool starMoveButtonActive)
{
    switch (kind) {
    case AlternateMoveEnum::blitz: return "[0][1][2]";
    case AlternateMoveEnum::neutralSpecial: return "[3]";
    case AlternateMoveEnum::forwardSpecial: return "[0][3]";
    case AlternateMoveEnum::airSpecial: return "[3]";
    // Legacy mode takes precedence over the star move button option.
    case AlternateMoveEnum::starMove: return legacyMode ? "[2][3]" : (starMoveButtonActive ? "[5]" : "[3][4]");
    default: return "";
    }
}

}  // namespace program::character_selection
