/*
 * Applies per-component motion to the parent node and clips its drawing. Most kinds work in
 * internal_update and write the parent's offset, scale or hidden flag before it is drawn; the
 * spinner and the scissor work in the draw pass instead. Angles and smoothed offsets live in the
 * component and advance by a fixed step per call, so their speed follows the number of calls and
 * not the elapsed time.
 */
#include "gui/gui_motion_component_instances.h"

#include "framework/graphics_host.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_sprite_instance.h"
#include "gui/gui_wall_clock.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/level_object.h"
#include "schema/meta_game_global_state.h"

#include <algorithm>
#include <cmath>

void GuiWiggleInstance::internal_update(const GuiWiggleData& data)
{
    // A period below one tick (or none) would divide by zero.
    if (!(data.frequency > 0.0f && data.frequency <= 10'000'000.0f)) return;
    // The period in clock ticks, ten million to the second. A frequency of 2 gives 5,000,000
    // ticks; 1,250,000 ticks into it the angle is a quarter turn and the offset the full
    // amplitude.
    const float quotient = 10'000'000.0f / data.frequency;
    // A tiny frequency gives a quotient beyond the range of int64_t, where the cast would be
    // undefined, so it is capped first.
    const int64_t period = quotient >= 9.2e18f ? INT64_MAX : static_cast<int64_t>(quotient);
    if (period < 1) return;
    // The remainder is taken in integers, because a float cannot hold a large tick count exactly
    // and the phase would jump.
    const int64_t r = gui_wall_clock::now() % period;
    const float angle = static_cast<float>(r) * 6.2831855f / static_cast<float>(period);
    thread_local gui_wall_clock::KeptSine sine;
    _parent->_posOffset += data.amplitude * sine(angle);
}

void GuiSpinnerInstance::internal_predraw(const GuiSpinnerData* data, const DrawingContext_s& /*context*/)
{
    if (!data) return;
    // Adds a sixtieth of the speed per draw: a speed of 3 turns the node by 0.05 radians each
    // time.
    _rotation += data->roationSpeed * 0.016666668f;
    // Past a full turn the angle restarts at exactly zero; the excess is not carried over.
    if (_rotation > 6.2831855f) _rotation = 0.0f;
    _parent->_rotation = _rotation;
    _parent->_origin = data->origin;
}

void GuiSetSpriteRorateAlphaInstance::internal_update(const GuiSetSpriteRorateAlphaData& data)
{
    auto* sprite = dynamic_cast<GuiSpriteInstance*>(_parent);
    if (!sprite) return;
    sprite->_rotatingAlpha = true;
    _rotation += data.roationSpeed * 0.016666668f;
    if (_rotation > 6.2831855f) _rotation = 0.0f;
    // The base value is added on writing and not accumulated, so the wrap above sees the turned
    // angle alone.
    sprite->_rotation = _rotation + data.baseValue;
}

void GuiOffsetWithValueInstance::internal_update(const GuiOffsetWithValueData& data)
{
    const float x = get_cursor(data.value);
    _parent->_posOffset = Vec2(x * data.multiplier.x, x * data.multiplier.y);
}

void GuiSetOffsetWithMultiSelectInstance::internal_update(const GuiSetOffsetWithMultiSelectData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    const int32_t entry = screen->get_selected_menu_entry_id(data.playerNum);
    // Counts the lower-numbered players on the same entry, so that markers sharing an entry spread
    // out. Player 2, joined there by players 0 and 1, gets a target of twice the base offset.
    int32_t same = 0;
    for (int32_t i = 0; i < data.playerNum; ++i)
        if (screen->get_selected_menu_entry_id(i) == entry) ++same;
    const float target = static_cast<float>(same) * data.baseOffset;
    // Keeps 0.4 of the remaining gap per update: from 0 towards 40 it passes 24, then 33.6.
    smoothing = target + (smoothing - target) * 0.4f;
    _parent->_posOffset.x += smoothing;
}

void GuiXOffsetWithStarIdInstance::internal_update(const GuiXOffsetWithStarIdData& data)
{
    const auto director = game::ChallengeDirector();
    // Director, list and id are all checked before the index is used; if one fails, the offset is
    // left as it was.
    if (!director || director->challengeStarThreshold.is_null() || data.starId < 0 ||
        data.starId >= director->challengeStarThreshold.Length())
        return;
    _parent->_posOffset.x = director->challengeStarThreshold[data.starId] * static_cast<float>(data.maxBarSize);
}

void GuiYOffsetToPlayfieldInstance::internal_update(const GuiYOffsetToPlayfieldData& /*data*/)
{
    _parent->_posOffset.y = static_cast<float>(game::CameraPosition().y) * 100.0f;
}

float GuiSetPositionWithPlayerCountInstance::position(int32_t playerId) const
{
    int32_t count = online::get_player_count(online::GlobalMode() != online::GlobalModeEnum::offline);
    // One more slot is counted while a further local player can be assigned, so its place is on
    // screen before anyone takes it. This has to come before the comparison with playerId.
    if (online::can_assign_controller_to_new_local_player()) ++count;
    if (gui_sources::demo_mode() && guiProgramLinks.demoForcesTwoPlayers()) count = std::min(count, 2);
    if (playerId >= count) return offScreenOffset;
    // Row 0 serves one or two players, row 1 three, and row 2 four or more. With a count of 3,
    // player 2 stands at 500.
    const auto& row = positionArray[std::clamp(count - 2, 0, 2)];
    const int32_t rowLength = std::clamp(count, 2, 4);
    // The shorter rows are padded with zeros up to four entries; limiting the index to the row's
    // length keeps the padding from being read as a position.
    return row[std::clamp(playerId, 0, rowLength - 1)];
}

void GuiSetPositionWithPlayerCountInstance::internal_update(const GuiSetPositionWithPlayerCountData& data)
{
    if (!gui_sources::menu_screen()) return;
    const auto slot = online::get_player_slot(data.playerId, true);
    // Written on each update, so the node shows again once its slot has a controller.
    _parent->_isHidden = data.isPlayerAnimatedSprite && slot && slot->ControllerId() == online::noController;
    targetPosition = position(data.playerId);
    // Covers 0.4 of the gap per update: from 1300 towards -400 it goes to 620, then 212.
    currentPosition += (targetPosition - currentPosition) * 0.4f;
    _parent->_posOffset.x = currentPosition;
}

void GuiSetScaleIn4PInstance::internal_update(const GuiSetScaleIn4PData& data)
{
    const auto& state = online::GlobalState();
    if (state && state->PlayerCount() == 4) _parent->_scale = Vec2(data.scale, data.scale);
}

void GuiFlipXInstance::internal_update(const GuiFlipXData& /*data*/)
{
    // Assigned, not negated, so repeated updates do not flip the node back and forth.
    _parent->_scale.x = -1.0f;
}

const std::shared_ptr<fna::RasterizerState>& GuiScissorInstance::clipping_state()
{
    // Built on the first call and then shared by every scissor component.
    static const std::shared_ptr<fna::RasterizerState> state = [] {
        auto made = std::make_shared<fna::RasterizerState>();
        made->set_ScissorTestEnable(true);
        return made;
    }();
    return state;
}

void GuiScissorInstance::internal_predraw(const GuiScissorData* data, const DrawingContext_s& context)
{
    if (!data) return;
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    // A deferred batch draws its sprites at End, so those queued so far must go out before the
    // rectangle changes.
    batch.End();
    const Rect_s& r = data->scissorRect;
    // Maps the record's rectangle from node units to device pixels: x 10 at scale 2 and position
    // 100 becomes 120. The casts drop fractions.
    const fna::Rectangle wanted{static_cast<int32_t>(r.x * context.scale.x + context.position.x),
                                static_cast<int32_t>(r.y * context.scale.y + context.position.y),
                                static_cast<int32_t>(r.width * context.scale.x),
                                static_cast<int32_t>(r.height * context.scale.y)};
    batch.Begin(fna::SpriteSortMode::Immediate, fna::BlendState::AlphaBlend(), nullptr, nullptr, _rasterizerState);
    fna::GraphicsDevice& device = graphics::get_Device();
    // Saved before it is replaced, since the post-draw puts this value back.
    currentRect = device.ScissorRectangle();
    const fna::Viewport& viewport = device.Viewport();
    // Negative sizes and parts outside the target clip to nothing.
    const fna::Rectangle target{viewport.X, viewport.Y, viewport.Width, viewport.Height};
    const bool positive = wanted.Width > 0 && wanted.Height > 0;
    device.set_ScissorRectangle(positive ? fna::Rectangle::Intersect(wanted, target) : fna::Rectangle{});
}

void GuiScissorInstance::internal_postdraw(const GuiScissorData* data, const DrawingContext_s& /*context*/)
{
    if (!data) return;
    // The rectangle may be restored before End because an immediate batch has already drawn each
    // sprite when it was submitted.
    graphics::get_Device().set_ScissorRectangle(currentRect);
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    batch.End();
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
}
