/*
 * Compares two copies of the replicated meta-game state and resets its player entries. Equality
 * works from the whole state down: plain members directly, the menu and the game mode through
 * their own comparison, the players entry by entry. A menu comparison first matches the run-time
 * types and only then calls the kind's override, which can therefore cast without a check. Both
 * resets can take continues from the game mode's difficulty, so the game mode has to be set before
 * they run. The stage reset also reads character data through the root configuration.
 */
#include "schema/meta_game_global_state.h"

#include "core/exceptions.h"
#include "schema/main_root_content.h"
#include "schema/character_data.h"
#include "schema/meta_game_config_data.h"

#include <string>
#include <typeinfo>

namespace {

template <class T>
bool both_none_or_equal(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
{
    // Two absent objects are equal, and one absent object is a difference; past this line both
    // pointers can be dereferenced.
    if (!a || !b) return !a && !b;
    return a->is_equal_to(*b);
}

bool players_equal(const Array<PlayerState_s>& a, const Array<PlayerState_s>& b)
{
    const int32_t countA = length_or_zero(a);
    const int32_t countB = length_or_zero(b);
    if (countA != countB) return false;
    for (int32_t i = 0; i < countA; ++i)
        if (!a[i].is_equal_to(b[i])) return false;
    return true;
}

// The maximum life of the character of a playing entry.
Fix max_life_of(const PlayerState_s& player)
{
    const auto config = main_::get_MetaGameConfig();
    // innerPlayableIndex counts from 1: a value of 3 reads element 2, and with only two playable
    // characters it throws with "playable character 2 of 2". The caller asks only for playing
    // entries, since 0 would give element -1.
    const int32_t index = player.innerPlayableIndex - 1;
    // Without a configuration the count is 0, so a playing entry fails the range check before
    // config is dereferenced.
    const int32_t count = config ? length_or_zero(config->playableCharacterArray) : 0;
    if (index >= count)
        throw ArgumentOutOfRangeException("innerPlayableIndex", "Player state refers to playable character " +
                                                                    std::to_string(index) + " of " +
                                                                    std::to_string(count) + ".");
    const auto& playable = config->playableCharacterArray[index];
    const auto character = playable ? playable->characterRef.get() : nullptr;
    if (!character)
        throw InvalidOperationException("Playable character " + std::to_string(index) + " has no character data.");
    return character->maxLife;
}

}  // namespace

bool MetaGameGlobalState::Menu::is_equal_to(const Menu& other) const
{
    // Kinds without an override, such as Credits or StageSummary, are equal as soon as the types
    // match.
    return typeid(*this) == typeid(other) && internal_equal_to(other);
}

bool MetaGameGlobalState::Menu::Loading::internal_equal_to(const Menu& other) const
{
    const auto& that = static_cast<const Loading&>(other);
    return levelRef.Path() == that.levelRef.Path() && nextLevelRef.Path() == that.nextLevelRef.Path();
}

bool MetaGameGlobalState::Menu::CharacterSelection::internal_equal_to(const Menu& other) const
{
    const auto& that = static_cast<const CharacterSelection&>(other);
    if (nextUnlockablePackId != that.nextUnlockablePackId || tovinIsUnlocked != that.tovinIsUnlocked ||
        pibIsUnlocked != that.pibIsUnlocked || continuingOnlineSession != that.continuingOnlineSession)
        return false;
    const int32_t count = length_or_zero(alternateMoveConfirmed);
    // Lengths are settled first, so the loop below stays inside both arrays.
    if (count != length_or_zero(that.alternateMoveConfirmed)) return false;
    for (int32_t i = 0; i < count; ++i)
        if (alternateMoveConfirmed[i] != that.alternateMoveConfirmed[i]) return false;
    return true;
}

bool MetaGameGlobalState::Menu::Cutscene::internal_equal_to(const Menu& other) const
{
    const auto& that = static_cast<const Cutscene&>(other);
    const int32_t count = length_or_zero(nodeDataArray);
    if (count != length_or_zero(that.nodeDataArray)) return false;
    for (int32_t i = 0; i < count; ++i)
        if (nodeDataArray[i].Path() != that.nodeDataArray[i].Path()) return false;
    return true;
}

bool MetaGameGlobalState::Menu::MainMenu::internal_equal_to(const Menu& other) const
{
    const auto& that = static_cast<const MainMenu&>(other);
    return current == that.current && selected == that.selected;
}

bool MetaGameGlobalState::Menu::Video::internal_equal_to(const Menu& other) const
{
    return videoName == static_cast<const Video&>(other).videoName;
}

int32_t MetaGameGlobalState::PlayerCount() const
{
    int32_t count = 0;
    for (const PlayerState_s& player : playerArray)
        if (player.innerPlayableIndex > 0) ++count;
    return count;
}

std::shared_ptr<DifficultySettings> MetaGameGlobalState::get_DifficultySettings() const
{
    // The result can be none, so ContinueCount and reset_for_stage_start test it before reading
    // from it.
    return gameMode ? gameMode->get_difficulty_settings() : nullptr;
}

int32_t MetaGameGlobalState::ContinueCount() const
{
    const auto settings = get_DifficultySettings();
    return settings ? settings->continues : 0;
}

bool MetaGameGlobalState::IsVersus() const
{
    return gameMode && gameMode->Kind() == GameModeEnum::Versus;
}

bool MetaGameGlobalState::is_equal_to(const MetaGameGlobalState& other) const
{
    // set_MenuAndIncMenuId also raises menuId, so installing a menu with the same data again still
    // makes the state differ from its earlier copy.
    return sessionMode == other.sessionMode && both_none_or_equal(currentMenu, other.currentMenu) &&
           both_none_or_equal(gameMode, other.gameMode) && players_equal(playerArray, other.playerArray) &&
           sessionId == other.sessionId && randomSeed == other.randomSeed && menuId == other.menuId &&
           friendlyFireEnabled == other.friendlyFireEnabled && comboHitCount == other.comboHitCount;
}

void MetaGameGlobalState::reset_players()
{
    // Read once, as it depends on the game mode and not on the entries. Unlike a new run's stage
    // reset, this gives the continues to entries without a character too.
    const int32_t continues = ContinueCount();
    for (PlayerState_s& player : playerArray) {
        player = PlayerState_s{};
        player.continues = continues;
    }
}

void MetaGameGlobalState::reset_for_stage_start(bool newRun)
{
    comboHitCount = 0;
    const auto difficulty = get_DifficultySettings();
    for (PlayerState_s& player : playerArray) {
        const bool playing = player.IsPlaying();
        if (newRun) {
            // The condition groups as (playing && difficulty), so an entry that is not playing, or
            // a game mode without settings, gets 0 and no null pointer is read.
            player.continues = playing && difficulty ? difficulty->continues : 0;
            player.starCount = playing && difficulty ? difficulty->starMoveCount : 0;
            player.score = 0;
        }
        // If max_life_of throws, the entries before this one are already reset and the later ones
        // still hold their old values.
        player.life = playing ? max_life_of(player) : Fix();
        player.bankedLife = Fix();
        player.fury = Fix();
        player.comboDamages = Fix();
        player.weaponInHandRef.nullify();
        player.allyWeaponInHandRef.nullify();
        player.weaponInHandLife = Fix();
        player.allyWeaponInHandLife = Fix();
        player.didTakeDamage = false;
        player.bonusIdArray = Array<int32_t>();
        player.allyId = 0;
    }
}
