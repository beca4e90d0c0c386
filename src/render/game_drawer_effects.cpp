// The view's reactions to the simulation: running full-screen effects moving
// the camera, the looping effects' stop, and the stage transition whooshes.

#include "render/game_drawer.h"

#include "core/random_generator.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"
#include "render/com.h"
#include "render/feedback_players.h"

// Effects combine: shakes add up, while zooms multiply the field of view, so two effects at zoom
// 0.9 leave 0.81 of it. Timers are only read here.
void GameDrawer::apply_screen_effects(Vec3& position, float& fieldOfView)
{
    for (int32_t i = 0; i < effectList.Count(); ++i) {
        FullScreenEffectInstance_s& instance = effectList.Array()[i];
        const std::shared_ptr<FullScreenEffectData> data = instance.Data();
        if (!data) continue;
        const Vec2 shake = data->get_screen_shake_vector(instance.timer);
        position.x += shake.x;
        position.y += shake.y;
        // The instance's previous zoom goes back in as an argument and the result is stored for
        // the next frame; a new entry starts at 1.
        instance.zoom = data->get_screen_zoom(instance.timer, instance.zoom);
        fieldOfView *= instance.zoom;
    }
}

void GameDrawer::stop_looping_effects()
{
    auto it = effectList.Iterator();
    while (it.MoveNext()) {
        const std::shared_ptr<FullScreenEffectData> data = effectList.Array()[it.Index()].Data();
        // Only a negative duration marks a loop, so timed effects play on, and an entry whose data
        // is missing is left in the list.
        if (data && data->duration < 0) it.remove();
    }
}

const char* GameDrawer::whoosh_event(Vec2 direction)
{
    // Vertical needs x at 0 and y not: (0, 1) gives the plain whoosh, (-1, 0) L_to_R, and both (1,
    // 0) and (0, 0) R_to_L.
    if (direction != Vec2() && direction.x == 0) return "transition_whoosh";
    return direction.x < 0 ? "transition_whoosh_L_to_R" : "transition_whoosh_R_to_L";
}

void GameDrawer::play_swoosh(bool arriving, const ViewScene& sessionScene) const
{
    // Levels with a survival id, 0 included, change without a whoosh.
    if (sessionScene.facts().survivalLevelId >= 0) return;
    const std::shared_ptr<LevelData> level = sessionScene.level_data();
    const Vec2 direction = level ? (arriving ? level->fadeDirectionOverrideIn : level->fadeDirectionOverrideOut) : Vec2();
    audio::post_event(whoosh_event(direction));
}

void GameDrawer::react_to_affectors(float dt)
{
    const GraphicsConfigData& config = *main_::get_GraphicsConfig();
    waterRipplesTimer += dt;
    staticWaterRipplesTimer += dt;
    // The reset to exactly 0 is also the signal tested below. With a period of 0.1 and a dt of
    // 0.04 the timer runs 0.04, 0.08, then 0.12 becomes 0 and ripples are due; the 0.02 over is
    // dropped. Moving and staying affectors keep separate timers.
    if (waterRipplesTimer >= config.rippleParticlesSpawnPeriod) waterRipplesTimer = 0;
    if (staticWaterRipplesTimer >= config.rippleParticlesStaticSpawnPeriod) staticWaterRipplesTimer = 0;
    const bool movingFrame = waterRipplesTimer == 0;
    const bool stayingFrame = staticWaterRipplesTimer == 0;
    if (!movingFrame && !stayingFrame) return;
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    ListOfStruct<GraphicsAffector_s>& affectors = com::affectorList();
    for (int32_t i = 0; i < affectors.Count(); ++i) {
        const GraphicsAffector_s& affector = affectors.Array()[i];
        if (affector.worldBox.min.y > Fix()) continue;  // off the ground
        const FixVec3 centre = affector.worldBox.Center();
        if (affector.type == GraphicsAffector_s::TypeEnum::objectMoving && movingFrame) {
            const Fix halfWidth = affector.worldBox.Width() / Fix::from_int(2);
            const int32_t side = affector.speed.x > Fix() ? 1 : affector.speed.x < Fix() ? -1 : 0;
            // Picks a point in the half of the box that faces the movement: a box 1 wide centred
            // on x = 2 and moving right gives a point between 2 and 2.5. Without sideways speed
            // side is 0 and the point is the centre.
            const Fix x = centre.x + Fix::from_int(side) * halfWidth * utils::random.get_fix(Fix(), Fix::from_int(1));
            // The simulation's z is negated to become the second coordinate of the ground, both
            // for this test and for the ripple's position.
            if (!scene->in_shallow_water(FixVec2(x, -centre.z))) continue;
            feedback_data::play_at_position(globals->shallowWaterRippleFeedback,
                                            Vec3(static_cast<float>(x), static_cast<float>(-centre.z), -0.01f),
                                            static_cast<float>(-side), 1.0f, false);
        } else if (affector.type == GraphicsAffector_s::TypeEnum::objectStaying && stayingFrame) {
            if (!scene->in_shallow_water(FixVec2(centre.x, -centre.z))) continue;
            feedback_data::play_at_position(globals->shallowWaterRippleStaticFeedback,
                                            Vec3(static_cast<float>(centre.x), static_cast<float>(-centre.z), -0.01f),
                                            1.0f, 1.0f, false);
        }
    }
}
