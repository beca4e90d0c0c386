/*
 * Writes the character, player, slot, leaderboard and entry values that a node's subtree reads
 * from gui_context. A container updates its components before its children, so the children see
 * these values in the same pass. The boss setter puts the earlier character back once the subtree
 * is done, while other values stay until something writes them again. Two of the components also
 * decide whether their node is hidden.
 */
#include "gui/gui_context_setter_component_instances.h"

#include "core/exact_cast.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_leaderboards.h"
#include "render/com_to_drawing.h"
#include "render/game_drawer.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"
#include "schema/player_user_data.h"

#include <string>
#include <typeinfo>

namespace {

bool free_training()
{
    // A missing state or game mode counts as not being free training.
    const auto& state = online::GlobalState();
    return state && state->gameMode && state->gameMode->get_IsFreeTraining();
}

}  // namespace

void GuiSetCharacterToBossInstance::internal_update(const GuiSetCharacterToBossData& data)
{
    // Saved ahead of the early return, because the after-children hook writes it back in either
    // case.
    _prevCharacter = gui_context::character;
    const List<uint32_t>& bosses = com_to_drawing::BossUidList();
    if (bosses.is_null() || bosses.Count() == 0) return;
    // From here on, finding no boss leaves the subtree without a character; with an empty boss
    // list it keeps the earlier one.
    gui_context::character = nullptr;
    for (int32_t i = 0; i < bosses.Count(); ++i) {
        const auto object = game::get_physical_object_from_uid(bosses[i]);
        auto* boss = dynamic_cast<Character*>(object.get());
        if (!boss) continue;
        const auto definition = boss->Data();
        if (!definition || definition->doublePortraitSpriteRef.IsNull()) continue;
        // bossId 0 takes the first boss whose portrait is marked left, and any other id the first
        // one not marked so. For bossId 1 a left boss compares true with false and is passed over.
        if (definition->doublePortraitLeft == (data.bossId == 0)) {
            gui_context::character = boss;
            return;
        }
    }
}

void GuiSetCharacterToBossInstance::internal_after_container_children_update(const GuiSetCharacterToBossData& /*data*/)
{
    gui_context::character = _prevCharacter;
}

void GuiSetCharacterToLastHitInstance::internal_update(const GuiSetCharacterToLastHitData& data)
{
    // Hidden until the last block finds display time left, so the early return also leaves the
    // node hidden.
    _parent->_isHidden = true;
    GameDrawer* view = gui_sources::view();
    const auto player = game::get_character_by_player_id(gui_context::playerId);
    if (!view || !player) return;
    const bool training = free_training();
    for (int32_t i = 0; i < view->_guiEventList.Count(); ++i) {
        const GameDrawer::UiEvent_s& event = view->_guiEventList.Array()[i];
        if (event.other == player->uid && event.eventType == UiEventTypeEnum::gotHit &&
            (training || !com_to_drawing::character_is_boss(event.self))) {
            // There is no break, so the last matching hit in the list wins, and each new hit
            // starts the display time again.
            enemyUid = event.self;
            displayTime = data.displayDuration;
        }
    }
    if (displayTime > 0.0f) {
        // The enemy is looked up by uid on every update, since only the uid is kept between them.
        // If the lookup fails, the time drops to zero, which hides the node at once.
        Character* enemy = exact_cast<Character>(game::get_physical_object_from_uid(enemyUid).get());
        if (!enemy) displayTime = 0.0f;
        gui_context::character = enemy;
    }
    if (displayTime > 0.0f) {
        _parent->_isHidden = false;
        // Time is taken off after the node is shown: a duration of 0.5 with steps of 0.2 shows it
        // at 0.5, 0.3 and 0.1, so for three updates.
        displayTime -= view->hudDt;
    }
}

void GuiSetControllerInstance::internal_update(const GuiSetControllerData& data)
{
    gui_context::playerId = data.controllerId;
}

void GuiSetPlayerSlotContextInstance::internal_update(const GuiSetPlayerSlotContextData& data)
{
    // Without a menu screen the slot context keeps its earlier values.
    if (GuiScreen* screen = gui_sources::menu_screen()) gui_context::playerSlotContext.fill(*screen, data.playerNum);
}

void GuiSetLeaderboardContextInstance::internal_update(const GuiSetLeaderboardContextData& data)
{
    // The index is chosen once per instance, so later updates don't overwrite a board selected
    // since then.
    if (!firstUpdate) return;
    LeaderboardCtx& context = gui_context::leaderboardCtx;
    context.leaderboardContextData = std::static_pointer_cast<const GuiSetLeaderboardContextData>(_data);
    // An id that isn't in the list leaves the index as it was, and for a repeated id the last
    // position wins.
    if (!data.leaderboardList.is_null())
        for (int32_t i = 0; i < data.leaderboardList.Length(); ++i)
            if (data.leaderboardList[i].leaderBoardId == context.currentLeaderboardId) context.currentLeaderboardIndex = i;
    firstUpdate = false;
}

void GuiSetLeaderboardEntryInfoInstance::internal_update(const GuiSetLeaderboardEntryInfoData& data)
{
    // The three lookups share this board, type and rank, so the score, name and machine belong to
    // the same entry.
    const std::string board(gui_context::leaderboardCtx.currentLeaderboardId.view_or_empty());
    gui_context::leaderboardEntryScore = platform::get_score(board, data.type, data.rankId);
    gui_context::leaderboardEntryDisplayName = String(platform::get_player_display_id(board, data.type, data.rankId));
    gui_context::leaderboardEntryMachineId = platform::get_player_machine_id(board, data.type, data.rankId);
}

void GuiSetMenuEntryToSubMenuEntryInstance::internal_update(const GuiSetMenuEntryToSubMenuEntryData& /*data*/)
{
    const int32_t player = gui_context::playerSlotContext.currentPlayerId;
    // Without a selection screen, wasHidden keeps the value of the last update.
    if (const GuiScreen* selection = guiProgramLinks.characterSelectionScreen())
        wasHidden = !selection->is_in_alt_move_menu(player);
    // This can only add hiding: a node that is already hidden stays so even when the player is in
    // the menu.
    _parent->_isHidden = _parent->_isHidden || wasHidden;
    const auto userData = online::get_user_data(player);
    if (userData) gui_context::selectedMenuEntryIdOverride = userData->moveEntryId;
    GuiNodeInstance* list = _parent->find_node_in_children("MOVE MENU");
    if (!list || dynamic_type(*list) != typeid(GuiContainerInstance)) return;
    if (auto* entries = list->find_component<GuiOneChildByMenuEntryInstance>()) {
        // The height follows the number of instances built, or 0 before there is an array.
        entries->gridHeightOverride = entries->instanceArray.is_null() ? 0 : entries->instanceArray.Length();
        entries->subMenuOverride = player + 3;
    }
}
