#include "gameplay/com_from_feedbacks.h"

#include "gameplay/game.h"
#include "gameplay/level_state.h"

namespace com_from_feedbacks {

std::function<void(LevelState& level, Fix amount, bool onDestroyables)> levelQuakeHandler =
    [](LevelState& level, Fix amount, bool onDestroyables) { level.play_quake(amount, onDestroyables); };

void play_quake(Fix amount, bool onDestroyables)
{
    if (!game::isUpdating) return;  // a feedback played by the view or the decor shakes nothing simulated
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (level && levelQuakeHandler) levelQuakeHandler(*level, amount, onDestroyables);
}

}  // namespace com_from_feedbacks
