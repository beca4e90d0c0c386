/*
 * Keeps a stage marker's number label up to date and draws the marker according to the run's
 * progress. Updating creates the label once and rewrites its text; drawing then picks the sprite,
 * moves a copy of the context by the bounce and the anchor, and draws the sprite and the label
 * with that same context. Drawing also stores the sprite's size, which layout reads back through
 * LocalSize, so the size is zero until the first draw.
 */
#include "gui/gui_map_marker_instance.h"

#include "core/utils_math.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_wall_clock.h"
#include "schema/game_mode.h"
#include "schema/save_game.h"

#include <cmath>
#include <string>

namespace {

// Where the map's player is: the current stage and whether the marker's stage was reached.
struct Progress {
    int32_t current = 0;
    bool reached = false;
};

Progress progress_of(int32_t stageIndex)
{
    const GameMode* mode = gui_sources::game_mode();
    if (!mode || mode->Kind() != GameModeEnum::ChallengeOrCampaign) return {};
    const GuiScreen* top = guiProgramLinks.topScreen();
    // The current stage still comes from the mode here, so a stage can be current yet locked; it
    // then takes the `current` sprite at half opacity.
    if (top && top->is_stage_select_screen())
        return {mode->get_StageId(),
                program::saveGame && program::saveGame->is_stage_unlocked_in_stage_select(mode->get_DifficultyId(), stageIndex)};
    return {mode->get_StageId(), stageIndex <= mode->get_StageId()};
}

}  // namespace

void GuiMapMarkerInstance::update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    GuiNodeInstance::update(data, parent);
    if (_parent && _parent->_isHidden) return;
    const GuiMapMarkerData& marker = Data();
    if (!stageNumber) {
        stageNumber = std::make_shared<GuiTextInstance>();
        stageNumber->_data = marker.textData;
    }
    // Widening before adding 1 keeps the largest int32_t index from overflowing. Index 0 reads
    // "1".
    stageNumber->_text = String(std::to_string(static_cast<int64_t>(marker.stageIndex) + 1));
}

void GuiMapMarkerInstance::internal_draw(const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (_parent && _parent->_isHidden) return;
    auto& marker = static_cast<GuiMapMarkerData&>(*_data);
    const Progress progress = progress_of(marker.stageIndex);
    const bool isCurrent = marker.stageIndex == progress.current;
    AssetRef_s<SpriteData>& reference = isCurrent ? marker.current : progress.reached ? marker.visited : marker.notVisited;
    const std::shared_ptr<SpriteData> sprite = reference.IsNull() ? nullptr : reference.get();
    const float alpha = progress.reached ? 1.0f : 0.5f;
    lastSize = sprite ? Vec2(static_cast<float>(sprite->size.x), static_cast<float>(sprite->size.y)) : Vec2();
    if (isCurrent) {
        // The absolute sine keeps the offset on one side of the resting place. With
        // bounceFrequency 1 and a phase of 0.5 the sine is 1, giving the full bounceHeight; a
        // larger bounceFrequency slows the motion because it divides.
        const float t = gui_wall_clock::phase_seconds() * math::pi;
        const float bounce =
            std::fabs(static_cast<float>(std::sin(static_cast<double>(t / marker.bounceFrequency)))) * marker.bounceHeight;
        if (std::isfinite(bounce)) context.position += context.scale * Vec2(0.0f, bounce);
    }
    // Needs the lastSize set above. An anchor of 0.5, 0.5 with a 40 by 20 sprite at scale 2 moves
    // the position back by 40, 20.
    context.position -= _data->anchor * (context.scale * lastSize);
    context.rotation += _rotation;
    context.origin += _origin;
    if (sprite)
        sprite->gui_draw(*gui_context::spriteBatch, context.DrawPosition(), context.scale, context.ColorPremultiplied() * alpha,
                         context.origin, context.rotation, false, nullptr);
    if (progress.reached && !isCurrent && stageNumber && stageNumber->_data) stageNumber->draw(context);
}
