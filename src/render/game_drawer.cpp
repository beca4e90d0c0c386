/*
 * Stores the view's three drawing options and turns a feedback's screen effect into a running
 * entry of effectList, which apply_screen_effects reads when a frame begins.
 */
#include "render/game_drawer.h"

#include "persistence/asset_ref_report.h"
#include "render/decor_frame.h"

GameDrawer::GameDrawer(bool forceAspectRatio_, bool is2PassRendered_, bool drawDebug_)
    : forceAspectRatio(forceAspectRatio_), is2PassRendered(is2PassRendered_), drawDebug(drawDebug_)
{
}

void GameDrawer::play_full_screen_effect(AssetRef_s<FeedbackData>& feedback)
{
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data || data->fullScreenEffectDataRef.IsNull()) return;
    const std::shared_ptr<FullScreenEffectData> effect = data->fullScreenEffectDataRef.Value();
    if (!effect) return;
    // The screen's shake moves the decor too.
    if (effect->quakeAmount > Fix()) decor_frame::play_quake(effect->quakeAmount);
    // There is no check for an entry already running: the same effect played twice shakes and
    // zooms twice.
    effectList.add({data->fullScreenEffectDataRef, effect->duration, 1.0f});
}
