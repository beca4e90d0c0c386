#include "core/exceptions.h"
#include "gameplay/game_state.h"
#include "platform/online/global_state.h"

void GameState::initialize(bool /*quiet*/)
{
    const std::shared_ptr<MetaGameGlobalState>& start = online::GlobalState();
    const Array<PlayerState_s>& players = start->playerArray;
    if (players.is_null() || players.Length() == 0 || players[0].innerPlayableIndex == 0)
        throw Exception("startState.playerArray[0] is not playing");
    for (int32_t i = 1; i < players.Length(); ++i)
        if (players[i].innerPlayableIndex != 0 && players[i - 1].innerPlayableIndex == 0)
            throw Exception("There is a hole in startState.playerArray");
    random->init(start->randomSeed);
    comboHitCount = start->comboHitCount;
}

void GameState::advance_one_frame(const std::array<com_to_meta_game::PlayerFrameInputs_s, 4>& inputs, bool /*quiet*/)
{
    _frameInputs = inputs;
    update();
}

void GameState::update()
{
    // The level update joins here with the simulation's stages; an ended game
    // only counts its frames.
    ++framesElapsed;
}
