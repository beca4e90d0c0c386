/*
 * Fakes the misbehaving sides of an online session through the game's own state and messaging, so
 * that the packets are well formed and only their contents are wrong. The host side writes into a
 * meta-game state: either a menu paired with a game mode that does not fit it, or a long list of
 * bonus ids. The client side works through send_flood, which builds input messages on own_message
 * and broadcasts them unreliably, and its frame position lasts from one call to the next.
 */
#include "hostile_peers.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "platform/online/global_state.h"
#include "platform/online/lockstep_timing.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"

namespace hostile_peers {

namespace {

using Menu = MetaGameGlobalState::Menu;

constexpr int32_t missingBonusCount = 5000;
constexpr int32_t windowsAheadPerTick = 60;
constexpr int32_t copiesPerTick = 100;

// Stays -1 until the first flood, then holds the first frame of the next window, so later ticks
// carry on where the last one stopped.
int32_t nextFrameAhead = -1;

// Fills in this machine's real session, player and timestamps, leaving firstFrameId and inputArray
// to the caller.
std::shared_ptr<online::PlayerInputContextArrayMessage> own_message()
{
    const online::Lockstep& steps = online::lockstep();
    auto message = std::make_shared<online::PlayerInputContextArrayMessage>();
    message->sessionId = online::GlobalState()->SessionId();
    message->playerId = online::get_main_local_player_player_id();
    message->sentTimestamp = steps.currentFrame.localTimestamp;
    message->receivedTimestamp = steps.currentFrame.lastReceivedTimestamp;
    return message;
}

}  // namespace

bool is_state_kind(const std::string& kind)
{
    return kind == "summary-of-survival" || kind == "survival-result-of-campaign" || kind == "help-out-of-range";
}

// A kind that matches neither name takes the last branch, so callers check is_state_kind first.
void make_unfollowable_state(const std::string& kind, MetaGameGlobalState& state)
{
    if (kind == "summary-of-survival") {
        state.gameMode = std::make_shared<GameMode::Survival>();
        state.set_MenuAndIncMenuId(std::make_shared<Menu::StageSummary>());
    } else if (kind == "survival-result-of-campaign") {
        state.gameMode = std::make_shared<GameMode::ChallengeOrCampaign>();
        state.set_MenuAndIncMenuId(std::make_shared<Menu::SurvivalResult>());
    } else {
        auto campaign = std::make_shared<GameMode::ChallengeOrCampaign>();
        campaign->helpId = 99;
        state.gameMode = campaign;
        state.set_MenuAndIncMenuId(std::make_shared<Menu::StageSummary>());
    }
}

void add_missing_bonuses(MetaGameGlobalState& state)
{
    state.playerArray[0].bonusIdArray = Array<int32_t>(missingBonusCount);
    // The ids run from 100000 to 104999, so no two are alike.
    for (int32_t i = 0; i < missingBonusCount; ++i) state.playerArray[0].bonusIdArray[i] = 100000 + i;
}

bool is_client_kind(const std::string& role)
{
    return role == "client-ahead" || role == "client-flood";
}

void send_flood(const std::string& role)
{
    const online::Lockstep& steps = online::lockstep();
    // Nothing goes out until a session and its replay exist and this machine has sent a frame,
    // since both floods start from that progress.
    if (!online::IsInGameSession() || !steps.replay || steps.currentFrame.sentFrame < 0) return;
    if (role == "client-flood") {
        const auto message = own_message();
        message->firstFrameId = steps.input_window(message->playerId, message->inputArray);
        // One message object serves all the copies, so they carry the same frames and timestamps.
        for (int32_t i = 0; i < copiesPerTick; ++i) online::broadcast_message(message, platform::SendDataTypeEnum::unreliable);
        return;
    }
    // Neutral inputs, as its player plays, so only their frames are wrong.
    if (nextFrameAhead < 0) nextFrameAhead = steps.currentFrame.sentFrame + 1;
    for (int32_t i = 0; i < windowsAheadPerTick; ++i) {
        const auto message = own_message();
        message->firstFrameId = nextFrameAhead;
        for (int32_t k = 0; k < online::lockstep_timing::sendWindow; ++k) message->inputArray.Add({});
        // Windows follow each other without gap or overlap: the first starts at sentFrame + 1, the
        // next sendWindow frames later, so a tick moves 60 * sendWindow frames on.
        nextFrameAhead += online::lockstep_timing::sendWindow;
        online::broadcast_message(message, platform::SendDataTypeEnum::unreliable);
    }
}

}  // namespace hostile_peers
