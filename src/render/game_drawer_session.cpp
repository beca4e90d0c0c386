// The view's session hooks and the effect-free parts of its life.

#include "render/game_drawer.h"

// Clears what the previous session left in the view, including trees, effects and particles.
void GameDrawer::on_session_start(bool newSession, ViewScene& sessionScene)
{
    hudInstance = nullptr;
    currentCutsceneInstance = nullptr;
    stageStartOverlayInstance = nullptr;
    startOfSessionTransitionCursor = 0;
    fadeToBonus = false;
    const ViewGameFacts& facts = sessionScene.facts();
    // The frame counter need not be at zero here, so the survival warnings measure their times
    // from this point.
    levelStartTime = static_cast<float>(facts.framesElapsed) / 60.0f;
    playedBossWarning = false;
    effectList.clear();
    // One event per player; end_of_frame_bookkeeping clears them after the first frame drawn.
    if (newSession)
        for (int32_t player = 0; player < facts.playerCount; ++player)
            _guiEventList.add({UiEventTypeEnum::newStage, 0, 0, 100, 0});
    if (sessionScene.decor()) sessionScene.initialize_decor();
    feedbackParticlesManager.clear();
    decorParticlesManager.clear();
    commandBuffer.fill({});
    play_swoosh(true, sessionScene);
}

void GameDrawer::on_session_end(ViewScene& sessionScene)
{
    play_swoosh(false, sessionScene);
}

// Restarts the fade with the bonus technique, as the return from a bonus level does.
void GameDrawer::on_bonus_level_start()
{
    startOfSessionTransitionCursor = 0;
    fadeToBonus = true;
}

void GameDrawer::on_back_from_bonus_level()
{
    startOfSessionTransitionCursor = 0;
    fadeToBonus = true;
}
