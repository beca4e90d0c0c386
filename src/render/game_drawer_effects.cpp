// The view's reactions to the simulation: running full-screen effects moving
// the camera, the looping effects' stop, and the stage transition whooshes.

#include "render/game_drawer.h"

#include "platform/audio.h"

void GameDrawer::apply_screen_effects(Vec3& position, float& fieldOfView)
{
    for (int32_t i = 0; i < effectList.Count(); ++i) {
        FullScreenEffectInstance_s& instance = effectList.Array()[i];
        const std::shared_ptr<FullScreenEffectData> data = instance.Data();
        if (!data) continue;
        const Vec2 shake = data->get_screen_shake_vector(instance.timer);
        position.x += shake.x;
        position.y += shake.y;
        instance.zoom = data->get_screen_zoom(instance.timer, instance.zoom);
        fieldOfView *= instance.zoom;
    }
}

void GameDrawer::stop_looping_effects()
{
    auto it = effectList.Iterator();
    while (it.MoveNext()) {
        const std::shared_ptr<FullScreenEffectData> data = effectList.Array()[it.Index()].Data();
        if (data && data->duration < 0) it.remove();
    }
}

const char* GameDrawer::whoosh_event(Vec2 direction)
{
    if (direction != Vec2() && direction.x == 0) return "transition_whoosh";
    return direction.x < 0 ? "transition_whoosh_L_to_R" : "transition_whoosh_R_to_L";
}

void GameDrawer::play_swoosh(bool arriving, const ViewScene& sessionScene) const
{
    if (sessionScene.facts().survivalLevelId >= 0) return;
    const std::shared_ptr<LevelData> level = sessionScene.level_data();
    const Vec2 direction = level ? (arriving ? level->fadeDirectionOverrideIn : level->fadeDirectionOverrideOut) : Vec2();
    audio::post_event(whoosh_event(direction));
}
