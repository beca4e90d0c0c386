/*
 * Defines the numbered keys by which a GUI component record says what it shows or reacts to, and
 * hands their names to the record system. A component such as GuiSetTextToValueData stores only
 * the key; the value behind it is looked up while the GUI runs, so one record can follow a
 * changing value. The enumerators take their numbers from their position, and those numbers are
 * what stored layouts hold. The list given to KEX_ENUM repeats the enumerators in the same order,
 * so the two have to be edited together.
 */
#pragma once
// The vocabulary of values that GUI components bind to: each names one thing
// that the GUI engine resolves at run time into a text, a number, a sprite or
// a truth. 192 values numbered 0 to 191 without gaps and no count value; the
// names are kept exactly as the data knows them (`isHostSessiom`,
// `isControlllerNumberHidden`). Values marked obsolete are still written and
// read like every other.
//
// A member is one varint of the number, always written; an array is one
// varint per element on writing, and is also read packed. Standing alone the
// value is a message whose field 1 holds it. Any other number fails on writing
// and on reading with the serializer's enumeration error.

#include "core/record.h"

#include <cstdint>

// No enumerator has an initialiser, so each number is one more than the one before, and the
// numbers at the line ends are remarks that the compiler does not check. Inserting, removing or
// swapping names changes the meaning of stored data: with a name added ahead of menuTitle, a
// stored 3 would select the newcomer. A new value therefore goes at the end, where the next number
// is 192. The int32_t base can hold other numbers too, so a cast from an integer does not prove
// that the result is a named value.
enum class GuiValueEnum : int32_t {
    // The default of the GuiValueEnum members in the text, sprite and placement components.
    // GuiSetSpriteFillData starts with it at both ends, so an unset range has equal ends and draws
    // nothing. A stored 0 does not tell a deliberate choice from an untouched default.
    characterLife,                                    // 0
    characterLifeAbsolute,                            // 1
    characterMaxLife,                                 // 2
    menuTitle,                                        // 3
    menuEntryText,                                    // 4
    characterPortrait,                                // 5
    characterName,                                    // 6
    // An obsolete value still holds its number. Without this line continues would drop from 8 to
    // 7, and every value after it would move down by one as well.
    stage,                                            // 7, obsolete
    continues,                                        // 8
    playerBankedLife,                                 // 9
    subBarAmount,                                     // 10
    subBarMax,                                        // 11
    subBarInstanceCount,                              // 12
    tweenedCursor,                                    // 13
    // The name is not the number: zero is stored as 14 and one as 15, while a stored 0 means
    // characterLife and a stored 1 characterLifeAbsolute.
    zero,                                             // 14
    one,                                              // 15
    newStageLife,                                     // 16
    newBossLife,                                      // 17
    weaponLifeAbsolute,                               // 18
    weaponMaxLife,                                    // 19
    weaponName,                                       // 20
    screenTime,                                       // 21
    characterSelectionPortrait,                       // 22
    // The five obsolete values 23 to 27 keep later numbers in place. Dropping them would turn a
    // stored 28, now messageBoxText, into the value five places further on, isNotActivePlayer.
    objectiveTitle,                                   // 23, obsolete
    objectiveDescription,                             // 24, obsolete
    objectivePrice,                                   // 25, obsolete
    objectiveSprite,                                  // 26, obsolete
    earnedObjectiveText,                              // 27, obsolete
    messageBoxText,                                   // 28
    playerInfoStatus,                                 // 29
    totalPlayerCount,                                 // 30
    onlinePlayerCount,                                // 31
    isOnlinePlayer,                                   // 32
    isNotActivePlayer,                                // 33
    isLocalAssignedPlayer,                            // 34
    isLocalNotAssignedPlayer,                         // 35
    // Correcting the spelling would leave the number 36 alone but change the name that KEX_ENUM is
    // given below, where it is spelled the same way.
    isHostSessiom,                                    // 36
    isClientSession,                                  // 37
    isOfflineSession,                                 // 38
    isJoinScreenPath,                                 // 39
    loadingScreenMessage,                             // 40
    // Another held block, 41 to 44. isModeSurvival at 184 is a separate value and is not marked
    // obsolete, so a shared word in the name does not show that a value is retired.
    survivalTitle,                                    // 41, obsolete
    survivalDescription,                              // 42, obsolete
    survivalName,                                     // 43, obsolete
    survivalFloorId,                                  // 44, obsolete
    buildVersionNumber,                               // 45
    characterSelectionSprite,                         // 46
    optionSelectorText,                               // 47, obsolete
    isOnlineOverlayVisible,                           // 48
    onlyOnePlayerHasJoin,                             // 49
    characterNameFromPlayerSlotContextData,           // 50
    playerNumberFromPlayerSlotContextData,            // 51
    characterBigPortraitFromPlayerSlotContextData,    // 52
    isCreatingLobby,                                  // 53
    showLoadingRingOnPlayerSlot,                      // 54
    characterControllerId,                            // 55
    sessionType,                                      // 56
    isControlllerNumberHidden,                        // 57
    // The leaderboardEntry names and the leaderboards_ names from 123 on are different keys:
    // leaderboardEntryScore is 58 and leaderboards_score is 126, so one cannot replace the other
    // in a record without changing the stored number.
    leaderboardEntryScore,                            // 58
    leaderboardEntryDisplayName,                      // 59
    leaderboardEntryIsValid,                          // 60
    isCurrentLeaderboardRequestPending,               // 61
    currentLeaderboardDisplayName,                    // 62
    playerScore,                                      // 63
    comboHitCount,                                    // 64
    comboTotalDamages,                                // 65
    lastComboHitCount,                                // 66
    lastComboTotalDamages,                            // 67
    lastComboLabel,                                   // 68
    showCreateLobby,                                  // 69
    showJoinByPressingA,                              // 70
    showInvite,                                       // 71
    playerIdIsZero,                                   // 72
    displayPlayer1PressAToStart,                      // 73
    // Three more held numbers, 74 to 76; debugText at 77 follows directly but is not marked
    // obsolete.
    onlineSimulationDebugDisplay,                     // 74, obsolete
    mainPing,                                         // 75, obsolete
    shouldDisplayInGameDebugStrings,                  // 76, obsolete
    debugText,                                        // 77
    menuEntryDebugText,                               // 78
    versusResultText,                                 // 79
    subBarType,                                       // 80
    stageWithNumber,                                  // 81
    playerCharacterPortrait,                          // 82
    playerLifeBonus,                                  // 83
    playerStarBonus,                                  // 84
    playerRank,                                       // 85
    stageTime,                                        // 86
    stageTimeBonus,                                   // 87
    stageScoreMalus,                                  // 88
    stageTotalScore,                                  // 89
    stageRank,                                        // 90
    playerId,                                         // 91
    retryBonusId,                                     // 92
    menuSubTitle,                                     // 93
    isMenuHiddenByPopup,                              // 94
    isModeArcade,                                     // 95
    isModeChallenge,                                  // 96
    isModeStory,                                      // 97
    isModeVersus,                                     // 98
    menuTip,                                          // 99
    xMenuAction,                                      // 100
    yMenuAction,                                      // 101
    aMenuAction,                                      // 102
    bMenuAction,                                      // 103
    characterStamina,                                 // 104
    characterHasStamina,                              // 105
    stageName,                                        // 106
    menuEntryOption,                                  // 107
    menuEntryOptionType,                              // 108
    isYIslandUnlocked,                                // 109
    saveDescription,                                  // 110
    xpShowBar,                                        // 111
    xpProgress,                                       // 112
    // This name and the next differ only in "Id", as do 149 and 150. Choosing the wrong one still
    // compiles and is still accepted by the serializer, because both are valid members of the same
    // enum.
    xpBonusRank,                                      // 113
    xpBonusRankId,                                    // 114
    xpPack,                                           // 115
    // The number is 115 plus the digits in the name: xpPack03_unlock is 115 + 3 = 118. Any code
    // that computes a pack's key this way needs the five to stay together and in order.
    xpPack01_unlock,                                  // 116
    xpPack02_unlock,                                  // 117
    xpPack03_unlock,                                  // 118
    xpPack04_unlock,                                  // 119
    xpPack05_unlock,                                  // 120
    stageResultStep,                                  // 121
    menuBackground,                                   // 122
    leaderboards_face,                                // 123
    leaderboards_mpId,                                // 124
    leaderboards_rank,                                // 125
    leaderboards_score,                               // 126
    leaderboards_time,                                // 127
    // From here on a number takes two bytes as a varint, because each byte carries seven bits: 127
    // is 7F, but 128 is 80 01. A packed array of 0 and 128 thus has three bytes for two elements,
    // so its element count cannot be taken from its byte length.
    leaderboards_user,                                // 128
    leaderboards_position,                            // 129
    leaderboards_empty,                               // 130
    leaderboards_noFriends,                           // 131
    leaderboards_noAround,                            // 132
    noOnline,                                         // 133
    isMultiplayer,                                    // 134
    isMaster,                                         // 135
    friendlyFire,                                     // 136
    isWaitingForInput,                                // 137
    currentInputButton,                               // 138
    isPadConnected,                                   // 139
    lobby_openSlots,                                  // 140
    lobby_mode,                                       // 141
    lobby_difficulty,                                 // 142
    lobby_stage,                                      // 143
    menuEntryIndex,                                   // 144
    playerJoin,                                       // 145
    showWaitingClient,                                // 146
    isCharacterSelectionValidated,                    // 147
    hasPlayerLifeBonusNoDamage,                       // 148
    xpBonusChr,                                       // 149
    xpBonusChrId,                                     // 150
    xpBonusScore,                                     // 151
    xpShowProgress,                                   // 152
    // Numbered apart from the other leaderboards_ names at 123 to 132. Moved beside them it would
    // become 133 and push noOnline and the values up to here one number higher.
    leaderboards_noScore,                             // 153
    isRefreshingLeaderboards,                         // 154
    playerScoreHud1,                                  // 155
    playerScoreHud2,                                  // 156
    playerScoreHud1Zeros,                             // 157
    playerScoreHud2Zeros,                             // 158
    isDoubleBossBar,                                  // 159
    doubleBossSprite,                                 // 160
    isDoubleBossLeftDead,                             // 161
    isDoubleBossRightDead,                            // 162
    menuEntrySprite,                                  // 163
    isVelmora,                                        // 164
    characterNameStrict,                              // 165
    characterNameHud,                                 // 166, obsolete
    isMenuEntryHighlighted,                           // 167
    // Not to be confused with GuiMultiSpriteData::frameRate, which is a float holding sprites per
    // second; this is a key, stored as 168, whose value is resolved at run time.
    frameRate,                                        // 168
    hudDisplayMinArrow,                               // 169
    hudDisplayPlayerBar,                              // 170
    hudDisplayEnemyBar,                               // 171
    hudDisplayComboCounter,                           // 172
    hudDisplayGoRight,                                // 173
    hudDisplayMessages,                               // 174
    // A separate key from stageScoreMalus at 88. Both numbers are valid, so reading a record does
    // not reveal a mix-up between the two.
    stageScoreMalusScore,                             // 175
    playerBaseScore,                                  // 176
    isArcadeNotLastStage,                             // 177
    hasPlayerNewLife,                                 // 178
    showBestCombo,                                    // 179
    bestCombo,                                        // 180
    showCommandBuffer,                                // 181
    // The isMode names form two runs, 95 to 98 and 182 to 184. A range test from the first to the
    // last would also take in the 83 other values between them, so modes have to be compared one
    // by one or run by run.
    isModeFreeTrainingPlacement,                      // 182
    isModeTraining,                                   // 183
    isModeSurvival,                                   // 184
    bossCount,                                        // 185
    selectedMoveEntryText,                            // 186
    selectedMoveEntryTextExtra,                       // 187
    selectedMoveEntrySprite,                          // 188
    // Worded the opposite way to the hudDisplay names at 169 to 174, and outside their run, so a
    // loop over that run does not reach it.
    hudHidePlayerTag,                                 // 189
    isLifeBonusActive,                                // 190
    // The last valid number: 191 is written as the two bytes BF 01, and 192 is refused. A closing
    // count entry, such as AnimStyleEnum has in gui_text_data.h, would itself take 192 and become
    // one more named value. menuEntrySprite, without the 2, is 163.
    menuEntrySprite2,                                 // 191
};
// A macro knows only the names passed to it, so an enumerator added above has to be added here
// too. The line stands in the header so that it comes ahead of the KEX_FIELD entries for
// GuiValueEnum members in the component headers, which include this one first. The text, sprite
// and placement registrations do not list the enum; gui_registration.h assigns it to the family of
// the component root.
KEX_ENUM(GuiValueEnum, characterLife, characterLifeAbsolute, characterMaxLife, menuTitle, menuEntryText,
         characterPortrait, characterName, stage, continues, playerBankedLife, subBarAmount, subBarMax,
         subBarInstanceCount, tweenedCursor, zero, one, newStageLife, newBossLife, weaponLifeAbsolute, weaponMaxLife,
         weaponName, screenTime, characterSelectionPortrait, objectiveTitle, objectiveDescription, objectivePrice,
         objectiveSprite, earnedObjectiveText, messageBoxText, playerInfoStatus, totalPlayerCount, onlinePlayerCount,
         isOnlinePlayer, isNotActivePlayer, isLocalAssignedPlayer, isLocalNotAssignedPlayer, isHostSessiom,
         isClientSession, isOfflineSession, isJoinScreenPath, loadingScreenMessage, survivalTitle,
         survivalDescription, survivalName, survivalFloorId, buildVersionNumber, characterSelectionSprite,
         optionSelectorText, isOnlineOverlayVisible, onlyOnePlayerHasJoin, characterNameFromPlayerSlotContextData,
         playerNumberFromPlayerSlotContextData, characterBigPortraitFromPlayerSlotContextData, isCreatingLobby,
         showLoadingRingOnPlayerSlot, characterControllerId, sessionType, isControlllerNumberHidden,
         leaderboardEntryScore, leaderboardEntryDisplayName, leaderboardEntryIsValid,
         isCurrentLeaderboardRequestPending, currentLeaderboardDisplayName, playerScore, comboHitCount,
         comboTotalDamages, lastComboHitCount, lastComboTotalDamages, lastComboLabel, showCreateLobby,
         showJoinByPressingA, showInvite, playerIdIsZero, displayPlayer1PressAToStart, onlineSimulationDebugDisplay,
         mainPing, shouldDisplayInGameDebugStrings, debugText, menuEntryDebugText, versusResultText, subBarType,
         stageWithNumber, playerCharacterPortrait, playerLifeBonus, playerStarBonus, playerRank, stageTime,
         stageTimeBonus, stageScoreMalus, stageTotalScore, stageRank, playerId, retryBonusId, menuSubTitle,
         isMenuHiddenByPopup, isModeArcade, isModeChallenge, isModeStory, isModeVersus, menuTip, xMenuAction,
         yMenuAction, aMenuAction, bMenuAction, characterStamina, characterHasStamina, stageName, menuEntryOption,
         menuEntryOptionType, isYIslandUnlocked, saveDescription, xpShowBar, xpProgress, xpBonusRank, xpBonusRankId,
         xpPack, xpPack01_unlock, xpPack02_unlock, xpPack03_unlock, xpPack04_unlock, xpPack05_unlock, stageResultStep,
         menuBackground, leaderboards_face, leaderboards_mpId, leaderboards_rank, leaderboards_score,
         leaderboards_time, leaderboards_user, leaderboards_position, leaderboards_empty, leaderboards_noFriends,
         leaderboards_noAround, noOnline, isMultiplayer, isMaster, friendlyFire, isWaitingForInput,
         currentInputButton, isPadConnected, lobby_openSlots, lobby_mode, lobby_difficulty, lobby_stage,
         menuEntryIndex, playerJoin, showWaitingClient, isCharacterSelectionValidated, hasPlayerLifeBonusNoDamage,
         xpBonusChr, xpBonusChrId, xpBonusScore, xpShowProgress, leaderboards_noScore, isRefreshingLeaderboards,
         playerScoreHud1, playerScoreHud2, playerScoreHud1Zeros, playerScoreHud2Zeros, isDoubleBossBar,
         doubleBossSprite, isDoubleBossLeftDead, isDoubleBossRightDead, menuEntrySprite, isVelmora,
         characterNameStrict, characterNameHud, isMenuEntryHighlighted, frameRate, hudDisplayMinArrow,
         hudDisplayPlayerBar, hudDisplayEnemyBar, hudDisplayComboCounter, hudDisplayGoRight, hudDisplayMessages,
         stageScoreMalusScore, playerBaseScore, isArcadeNotLastStage, hasPlayerNewLife, showBestCombo, bestCombo,
         showCommandBuffer, isModeFreeTrainingPlacement, isModeTraining, isModeSurvival, bossCount,
         selectedMoveEntryText, selectedMoveEntryTextExtra, selectedMoveEntrySprite, hudHidePlayerTag,
         isLifeBonusActive, menuEntrySprite2)
