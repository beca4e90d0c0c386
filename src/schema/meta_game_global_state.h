#pragma once
// MetaGameGlobalState: the state of the meta-game that every machine of a
// session agrees on: whether a game runs, the menu the players are in, the
// game mode, each player's run state, the seed and a few game options. The
// master owns and edits it; the online layer holds the one current instance,
// detects changes with is_equal_to and replicates it whole (a received copy
// replaces the old one). Replays start with a deep copy; dumps hold it.
//
// A new state has four empty player entries and every other member zero or
// none. Main thread only.

#include "core/array.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/configuration.h"
#include "schema/difficulty_settings.h"
#include "schema/game_mode.h"
#include "schema/menu_screen_submenu.h"
#include "schema/player_state.h"

#include <cstdint>
#include <memory>

class LevelData;
class GuiNodeData;

namespace online {
enum class SessionModeEnum : int32_t { menu = 0, gameplay = 1 };
}  // namespace online

namespace com_to_meta_game {
// How a game session ended, as the game state reports it.
enum class EndSessionEnum : int32_t { none = 0, success = 1, gameOver = 2 };
}  // namespace com_to_meta_game

class MetaGameGlobalState {
public:
    static constexpr int32_t playerCount = 4;

    // The menu the players are in; clients follow it. A plain Menu is a
    // menu without data of its own.
    class Menu {
    public:
        class Loading;
        class CharacterSelection;
        class Cutscene;
        class MainMenu;
        class StageSummary;
        class Video;
        class Credits;
        class SurvivalResult;

        virtual ~Menu() = default;
        // The same kind (exact run-time type) and that kind's data equal.
        bool is_equal_to(const Menu& other) const;

    protected:
        // Called only with an instance of this very kind.
        virtual bool internal_equal_to(const Menu&) const { return true; }
    };

    online::SessionModeEnum sessionMode = online::SessionModeEnum::menu;
    int32_t sessionId = 0;  // counts the games started
    std::shared_ptr<Menu> currentMenu;
    int32_t menuId = 0;  // counts menu changes
    std::shared_ptr<GameMode> gameMode;
    Array<PlayerState_s> playerArray = Array<PlayerState_s>(playerCount);
    bool friendlyFireEnabled = false;
    int32_t randomSeed = 0;
    int32_t comboHitCount = 0;  // carried into the next stage
    std::shared_ptr<Configuration::TrainingConfig> trainingConfig;

    online::SessionModeEnum SessionMode() const { return sessionMode; }
    void set_SessionMode(online::SessionModeEnum value) { sessionMode = value; }
    int32_t SessionId() const { return sessionId; }
    void set_SessionId(int32_t value) { sessionId = value; }
    const std::shared_ptr<Menu>& CurrentMenu() const { return currentMenu; }
    // Installs the menu and counts one more menu change.
    void set_MenuAndIncMenuId(std::shared_ptr<Menu> menu)
    {
        currentMenu = std::move(menu);
        menuId += 1;
    }

    // The entries with a character.
    int32_t PlayerCount() const;
    // The continues of the game mode's difficulty, 0 without a game mode.
    int32_t ContinueCount() const;
    // The game mode's difficulty settings, none without a game mode.
    std::shared_ptr<DifficultySettings> get_DifficultySettings() const;
    bool IsVersus() const;

    // Everything but trainingConfig, in member order; menus and game modes
    // by their own comparison. Allocates nothing.
    bool is_equal_to(const MetaGameGlobalState& other) const;

    // Every entry cleared, each with this state's ContinueCount as its
    // continues.
    void reset_players();
    // The per-stage reset of the run state; newRun also resets score,
    // continues and stars. Each playing entry gets the maxLife of its
    // character from the root configuration; an index beyond its playable
    // characters raises ArgumentOutOfRangeException.
    void reset_for_stage_start(bool newRun);
};

class MetaGameGlobalState::Menu::Loading : public MetaGameGlobalState::Menu {
public:
    AssetRef_s<LevelData> levelRef;
    AssetRef_s<LevelData> nextLevelRef;

protected:
    bool internal_equal_to(const Menu& other) const override;
};

class MetaGameGlobalState::Menu::CharacterSelection : public MetaGameGlobalState::Menu {
public:
    int32_t nextUnlockablePackId = 0;
    bool tovinIsUnlocked = false;
    bool continuingOnlineSession = false;
    Array<bool> alternateMoveConfirmed;
    bool pibIsUnlocked = false;

protected:
    bool internal_equal_to(const Menu& other) const override;
};

class MetaGameGlobalState::Menu::Cutscene : public MetaGameGlobalState::Menu {
public:
    Array<AssetRef_s<GuiNodeData>> nodeDataArray;

protected:
    bool internal_equal_to(const Menu& other) const override;
};

class MetaGameGlobalState::Menu::MainMenu : public MetaGameGlobalState::Menu {
public:
    MenuScreen::SubmenuEnum current = MenuScreen::SubmenuEnum::main_menu;
    MenuScreen::SubmenuEnum selected = MenuScreen::SubmenuEnum::main_menu;

protected:
    bool internal_equal_to(const Menu& other) const override;
};

class MetaGameGlobalState::Menu::StageSummary : public MetaGameGlobalState::Menu {};
class MetaGameGlobalState::Menu::Credits : public MetaGameGlobalState::Menu {};
class MetaGameGlobalState::Menu::SurvivalResult : public MetaGameGlobalState::Menu {};

class MetaGameGlobalState::Menu::Video : public MetaGameGlobalState::Menu {
public:
    String videoName;

protected:
    bool internal_equal_to(const Menu& other) const override;
};

KEX_ENUM(online::SessionModeEnum, menu, gameplay)
KEX_ENUM(com_to_meta_game::EndSessionEnum, none, success, gameOver)

KEX_CLASS(MetaGameGlobalState::Menu)
KEX_SUBCLASS(MetaGameGlobalState::Menu::Loading, MetaGameGlobalState::Menu, 1,
    KEX_FIELD(1, levelRef),
    KEX_FIELD(2, nextLevelRef))
KEX_SUBCLASS(MetaGameGlobalState::Menu::CharacterSelection, MetaGameGlobalState::Menu, 2,
    KEX_FIELD(1, nextUnlockablePackId),
    KEX_FIELD(2, tovinIsUnlocked),
    KEX_FIELD(3, continuingOnlineSession),
    KEX_FIELD(4, alternateMoveConfirmed),
    KEX_FIELD(5, pibIsUnlocked))
KEX_SUBCLASS(MetaGameGlobalState::Menu::Cutscene, MetaGameGlobalState::Menu, 3,
    KEX_FIELD(1, nodeDataArray))
KEX_SUBCLASS(MetaGameGlobalState::Menu::MainMenu, MetaGameGlobalState::Menu, 4,
    KEX_FIELD(1, current),
    KEX_FIELD(2, selected))
KEX_SUBCLASS(MetaGameGlobalState::Menu::StageSummary, MetaGameGlobalState::Menu, 5)
KEX_SUBCLASS(MetaGameGlobalState::Menu::Video, MetaGameGlobalState::Menu, 7,
    KEX_FIELD(1, videoName))
KEX_SUBCLASS(MetaGameGlobalState::Menu::Credits, MetaGameGlobalState::Menu, 8)
KEX_SUBCLASS(MetaGameGlobalState::Menu::SurvivalResult, MetaGameGlobalState::Menu, 9)

KEX_CLASS(MetaGameGlobalState,
    KEX_FIELD(1, sessionMode),
    KEX_FIELD(2, currentMenu),
    KEX_FIELD(3, gameMode),
    KEX_FIELD(4, playerArray),
    KEX_FIELD(5, sessionId),
    KEX_FIELD(6, randomSeed),
    KEX_FIELD(8, menuId),
    KEX_FIELD(9, friendlyFireEnabled),
    KEX_FIELD(10, comboHitCount),
    KEX_FIELD(11, trainingConfig),
    KEX_PROTO_ROOT)
