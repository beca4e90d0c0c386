/*
 * Holds the current meta-game state and decides whether data received from a peer may be used.
 * replace_global_state runs check_received_state and swaps the pointer only when no check objects;
 * the checks go from the player entries to the game mode and then to the open menu. Each check
 * returns a refusal text, or nullopt to accept, and the first refusal ends the search. Limits for
 * characters, palettes and help come from the root configuration.
 */
#include "platform/online/global_state.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "persistence/asset_path.h"
#include "platform/online/player_slots.h"
#include "platform/received_drop_lines.h"
#include "schema/game_mode.h"
#include "schema/gameplay_config_data.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

#include <string>
#include <utility>

namespace online {

namespace {

// The state is made at first use, so GlobalState() has an object to return even before anything
// has been set.
std::shared_ptr<MetaGameGlobalState>& current()
{
    static std::shared_ptr<MetaGameGlobalState> state = std::make_shared<MetaGameGlobalState>();
    return state;
}

// A null path names no asset and passes. The validator reports a bad path by throwing, which is
// turned into false here so that the checks can return a refusal text instead.
bool path_is_safe(const String& path)
{
    if (path.is_null()) return true;
    try {
        asset_path::validate_relative_path(path.view_or_empty());
        return true;
    } catch (const ArgumentException&) {
        return false;
    }
}

// The result screens score the current game mode: each needs its own kind.
std::optional<std::string> check_result_menu(const MetaGameGlobalState::Menu& menu, const GameMode* mode)
{
    using Menu = MetaGameGlobalState::Menu;
    // A missing game mode counts as none, so either result menu is refused when the state carries
    // no run at all.
    const GameModeEnum kind = mode ? mode->Kind() : GameModeEnum::none;
    if (dynamic_cast<const Menu::StageSummary*>(&menu) && kind != GameModeEnum::ChallengeOrCampaign)
        return std::string("The stage summary needs a story, arcade or challenge run as the current game mode.");
    if (dynamic_cast<const Menu::SurvivalResult*>(&menu) && kind != GameModeEnum::Survival)
        return std::string("The survival result needs a survival run as the current game mode.");
    return std::nullopt;
}

// The story help a run offers must be one of the root configuration's.
std::optional<std::string> check_help(const GameMode& mode)
{
    const int32_t help = mode.get_HelpId();
    // A negative id means the run offers no help, so there is nothing to compare with the
    // configuration.
    if (help < 0) return std::nullopt;
    const auto config = main_::get_MetaGameConfig();
    const auto tuning = config ? config->gameplayConfig.get() : nullptr;
    // Without a root configuration or gameplay record the count is 0, and any help id from 0 up is
    // refused.
    const int32_t count = tuning ? length_or_zero(tuning->storyHelpArray) : 0;
    if (help >= count) return "story help " + std::to_string(help) + " of " + std::to_string(count);
    return std::nullopt;
}

// No data holds tens of thousands of tiers, stages, levels or difficulties
// (survival's levels end at 2,000); an index past that is a host's doing,
// and the screens' arithmetic on it (the next stage, the stage number
// shown) would overflow.
constexpr int32_t maxRunIndex = 65535;

std::optional<std::string> check_run_indices(const GameMode& mode)
{
    const std::pair<const char*, int32_t> indices[] = {{"tier", mode.get_TierId()},
                                                       {"stage", mode.get_StageId()},
                                                       {"level", mode.get_LevelId()},
                                                       {"difficulty", mode.get_DifficultyId()}};
    // The bound holds on both sides and is inclusive: stage 65535 passes, while 65536 gives "the
    // run names stage 65536". Negative values within the bound are accepted.
    for (const auto& [name, value] : indices)
        if (value > maxRunIndex || value < -maxRunIndex) return std::string("the run names ") + name + " " + std::to_string(value);
    return std::nullopt;
}

std::optional<std::string> check_menu(const MetaGameGlobalState::Menu& menu)
{
    using Menu = MetaGameGlobalState::Menu;
    // Only the loading and cutscene menus have their paths checked here; other kinds of menu fall
    // through and are accepted.
    if (const auto* loading = dynamic_cast<const Menu::Loading*>(&menu)) {
        if (!path_is_safe(loading->levelRef.path) || !path_is_safe(loading->nextLevelRef.path))
            return std::string("the loading menu names an unsafe level path");
    } else if (const auto* cutscene = dynamic_cast<const Menu::Cutscene*>(&menu)) {
        for (const auto& node : cutscene->nodeDataArray)
            if (!path_is_safe(node.path)) return std::string("the cutscene names an unsafe path");
    }
    return std::nullopt;
}

std::optional<std::string> check_player(const PlayerState_s& player, int32_t index)
{
    const std::string name = "player " + std::to_string(index);
    // Tested before the early return below, so a negative palette is refused even for a player
    // without a character.
    if (player.playablePalette < 0) return name + " has palette " + std::to_string(player.playablePalette);
    if (player.innerPlayableIndex == 0) return std::nullopt;  // no character: nothing to look up
    const auto config = main_::get_MetaGameConfig();
    const auto& playables = config ? config->playableCharacterArray : Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>>();
    const int32_t count = length_or_zero(playables);
    // The stored index counts from 1, with 0 for no character, so with 5 characters 1 to 5 pass
    // and 6 is refused. This must come before playables is indexed.
    if (player.innerPlayableIndex < 0 || player.innerPlayableIndex > count)
        return name + " plays character " + std::to_string(player.innerPlayableIndex) + " of " + std::to_string(count);
    const auto& playable = playables[player.PlayableIndex()];
    const int32_t skins = playable ? length_or_zero(playable->alternateSkinArray) : 0;
    // Palette 0 needs no alternate skin, so a character with 2 skins takes palettes 0 to 2. A null
    // character entry counts as having no skins.
    if (player.playablePalette > skins)
        return name + " has palette " + std::to_string(player.playablePalette) + " of " + std::to_string(skins);
    return std::nullopt;
}

}  // namespace

// Returns a reference to the holder itself: a caller that keeps the reference sees a later
// replacement, while one that copies the pointer keeps the older state alive.
const std::shared_ptr<MetaGameGlobalState>& GlobalState()
{
    return current();
}

void set_GlobalState(std::shared_ptr<MetaGameGlobalState> state)
{
    current() = std::move(state);
}

std::optional<std::string> check_received_state(const MetaGameGlobalState& state)
{
    const int32_t count = length_or_zero(state.playerArray);
    // The length is settled first, so that the loop below and later users can rely on a full set
    // of player entries.
    if (count != MetaGameGlobalState::playerCount)
        return "the state holds " + std::to_string(count) + " player entries";
    for (int32_t i = 0; i < count; ++i)
        if (auto refusal = check_player(state.playerArray[i], i)) return refusal;
    if (state.gameMode) {
        if (auto refusal = check_help(*state.gameMode)) return refusal;
        if (auto refusal = check_run_indices(*state.gameMode)) return refusal;
    }
    // A state with no open menu is valid, but only after its players and game mode have passed.
    if (!state.currentMenu) return std::nullopt;
    if (auto refusal = check_result_menu(*state.currentMenu, state.gameMode.get())) return refusal;
    return check_menu(*state.currentMenu);
}

bool replace_global_state(std::shared_ptr<MetaGameGlobalState> received)
{
    // A null pointer is treated as a refusal, so a failed receive can't clear the current state.
    const auto refusal = received ? check_received_state(*received) : std::optional<std::string>("no state");
    if (refusal) {
        // take_drop_line only decides whether this host's refusal is logged; the state is dropped
        // either way.
        if (platform::take_drop_line(get_host_machine_id().machineId, "meta-game state refused"))
            utils::log_write_line("online", "Received meta-game state refused: " + *refusal, utils::LogImportanceEnum::error);
        return false;
    }
    set_GlobalState(std::move(received));
    return true;
}

std::optional<std::string> check_received_user_data(const PlayerUserData& data)
{
    // Compared as integers because a received number may match no named enumerator. The range test
    // relies on none being the lowest event and paletteValidate the highest, so an event added
    // outside them would be refused.
    const auto event = static_cast<int32_t>(data.menuEvent);
    if (event < static_cast<int32_t>(PlayerUserData::MenuEventEnum::none) ||
        event > static_cast<int32_t>(PlayerUserData::MenuEventEnum::paletteValidate))
        return "menu event " + std::to_string(event);
    if (data.menuEntryId < 0) return "menu entry " + std::to_string(data.menuEntryId);
    if (data.moveEntryId < 0) return "move entry " + std::to_string(data.moveEntryId);
    if (data.menuIdFinished < 0) return "finished menu " + std::to_string(data.menuIdFinished);
    return std::nullopt;
}

}  // namespace online
