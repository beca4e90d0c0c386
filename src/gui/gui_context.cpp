/*
 * Holds the values that GUI code shares while it updates and draws, with the functions that reset,
 * read or switch them. A draw pass begins with init; screens and components then write the fields
 * directly, and restart_batch changes the blend state in mid-pass. A thread-local value set on one
 * thread isn't seen on another.
 */
#include "gui/gui_context.h"

#include "gui/gui_screen.h"

namespace gui_context {

thread_local fna::SpriteBatch* spriteBatch = nullptr;
thread_local std::shared_ptr<fna::BlendState> currentBlending;
thread_local Character* character = nullptr;
thread_local int32_t playerId = 0;
thread_local GuiScreen* gameScreen = nullptr;
thread_local int32_t menuEntryId = 0;
thread_local int32_t selectedMenuEntryIdOverride = 0;
thread_local float barAmount = 0;
thread_local float barMax = 0;
thread_local int32_t barType = 0;
thread_local float tweenedCursor = 0;
thread_local String messageBoxText;
thread_local int32_t scrollMenuSelectedEntry = 0;
thread_local std::shared_ptr<online::PlayerSlot> currentPlayerSlot;
thread_local int32_t onlinePlayerCount = 0;
thread_local bool isJoinScreenPath = true;
thread_local bool isLoadingWaitingForOtherPlayers = false;
thread_local bool isCreatingLobby = false;
AssetRef_s<SpriteData> characterSelectSpriteRef;
thread_local PlayerSlotContext playerSlotContext;
thread_local int32_t leaderboardEntryScore = 0;
thread_local String leaderboardEntryDisplayName = "";
MachineId_s leaderboardEntryMachineId;
thread_local LeaderboardCtx leaderboardCtx;

void init(fna::SpriteBatch& batch)
{
    // Only the address is kept, so the batch must live as long as it is drawn through here.
    spriteBatch = &batch;
    character = nullptr;
    gameScreen = nullptr;
    menuEntryId = 0;
    // Entry 0 is a valid index, so no override has to be -1.
    selectedMenuEntryIdOverride = -1;
    barAmount = 1.0f;
    barMax = 1.0f;
    barType = 0;
}

void forget_screen(const GuiScreen* screen)
{
    // The comparison protects a newer screen: if B is already current, forgetting A leaves B in
    // place.
    if (gameScreen == screen) gameScreen = nullptr;
}

MenuEntry* get_MenuEntry()
{
    if (!gameScreen || !gameScreen->is_menu_screen()) return nullptr;
    const List<std::shared_ptr<MenuEntry>>* entries = gameScreen->menuEntryList();
    // The index is set apart from the list and may not fit it: with 3 entries, both -1 and 3 give
    // null.
    if (!entries || entries->is_null() || menuEntryId < 0 || menuEntryId >= entries->Count()) return nullptr;
    return (*entries)[menuEntryId].get();
}

void restart_batch(const std::shared_ptr<fna::BlendState>& state)
{
    // End draws the sprites queued so far under the old blend state, so they keep their look. The
    // batch must be begun when this is called.
    spriteBatch->End();
    spriteBatch->Begin(fna::SpriteSortMode::Deferred, state, fna::SamplerState::LinearClamp(),
                       fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    currentBlending = state;
}

}  // namespace gui_context
