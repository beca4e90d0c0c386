#pragma once
// gui_context: the binding context of GUI drawing and of the value
// resolvers. Screens and components set it for what they draw below them
// (the character, player, screen, menu entry, bars, slot and leaderboard
// being shown); it is a set of fields, not a stack, so a value set stays set
// until someone changes it. `init` starts every draw pass: the sprite batch,
// no character and no screen, entry 0, no selected-entry override, one full
// bar of kind 0; everything else keeps its value.
//
// currentBlending always names the state the batch was really begun with:
// the node draw reads it back from the batch before comparing (owners
// beginning the shared batch themselves need not report it), so a needed
// restart is never skipped.
//
// The screen is a plain pointer that never outlives its screen: a screen
// that leaves its stack or ends is forgotten (forget_screen), so what is
// updated or drawn after it (the game's HUD after a pause menu closed) sees
// no screen rather than a freed one.
//
// Per thread (the main thread runs every GUI), except the character
// selection's sprite and the leaderboard entry's machine, which are
// process-wide. The first use on a thread gives the initial values.

#include "core/string.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_states.h"
#include "gui/leaderboard_ctx.h"
#include "gui/player_slot_context.h"
#include "persistence/asset_ref.h"
#include "schema/online_records.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class Character;
class GuiScreen;
class MenuEntry;

namespace gui_context {

extern thread_local fna::SpriteBatch* spriteBatch;
extern thread_local std::shared_ptr<fna::BlendState> currentBlending;
extern thread_local Character* character;
extern thread_local int32_t playerId;
extern thread_local GuiScreen* gameScreen;
extern thread_local int32_t menuEntryId;
extern thread_local int32_t selectedMenuEntryIdOverride;
extern thread_local float barAmount;
extern thread_local float barMax;
extern thread_local int32_t barType;
extern thread_local float tweenedCursor;
extern thread_local String messageBoxText;
extern thread_local int32_t scrollMenuSelectedEntry;
extern thread_local std::shared_ptr<online::PlayerSlot> currentPlayerSlot;
extern thread_local int32_t onlinePlayerCount;
extern thread_local bool isJoinScreenPath;
extern thread_local bool isLoadingWaitingForOtherPlayers;
extern thread_local bool isCreatingLobby;
extern AssetRef_s<SpriteData> characterSelectSpriteRef;
extern thread_local PlayerSlotContext playerSlotContext;
extern thread_local int32_t leaderboardEntryScore;
extern thread_local String leaderboardEntryDisplayName;
extern MachineId_s leaderboardEntryMachineId;
extern thread_local LeaderboardCtx leaderboardCtx;

// Starts a draw pass over `batch`, which the caller has begun.
void init(fna::SpriteBatch& batch);

// Sets the screen to none when it is `screen`; other screens stay.
void forget_screen(const GuiScreen* screen);

// The entry `menuEntryId` of the current screen's list: none for a screen
// that is no menu screen and for an index outside the list.
MenuEntry* get_MenuEntry();

// Ends the batch and begins it again with `state` (deferred, linear clamped
// sampling, no depth, no culling, identity), recording it.
void restart_batch(const std::shared_ptr<fna::BlendState>& state);

}  // namespace gui_context
