// One gameplay frame's entry and the routing of drawables into the lists.

#include "render/game_drawer.h"

#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "sprites/animated_sprite.h"
#include "render/com.h"
#include "render/feedback_players.h"
#include "schema/gameplay_config_data.h"
#include "render/view_projection.h"
#include "render/view_settings.h"

namespace {

// add_underlay sends orders below this to the underlay and the rest to the ground: -0.5 is
// underlay, while -0.01 itself and 0 are ground.
constexpr float groundDrawOrder = -0.01f;
// The highest order add_overlay keeps whatever the detail setting: 1.0 stays, 1.5 may be dropped.
constexpr float overlayDetailDrawOrder = 1.0f;

}  // namespace

void GameDrawer::draw_frame(ViewScene& frameScene, float dt, float frameHudDt)
{
    // Set before anything else, so that code reached during the frame that asks com::View()
    // (event_exists does) finds this view.
    com::set_current_view(this);
    scene = &frameScene;
    presentedDecor = frameScene.decor();
    animationTime += dt;
    hudDt = frameHudDt;
    drawCount += 1;
    // Must follow the assignment of scene, since UseRetroMode reads its level and decor, and
    // precede begin, whose projection already asks retro_mode_now.
    frameLooks = FrameLooks{UseRetroMode(), character_drawing::survival_look()};
    if (const Camera* camera = frameScene.camera())
        begin(Vec3{static_cast<float>(camera->position.x), static_cast<float>(camera->position.y),
                   static_cast<float>(camera->position.z)},
              camera->_rotation, camera->verticalFov);
    else
        begin(Vec3{0, 0, static_cast<float>(Camera::orthoDefaultDistance)}, Vec2(), Camera().verticalFov);
    // The adds must come after begin, which empties the lists and clears drawHud, and before end,
    // which receives no drawables of its own.
    frameScene.add_decor_sprites(*this);
    add_characters();
    add_objects();
    if (frameScene.decor()) frameScene.add_shadow_mask_zones(*this);
    add_hud();
    end(dt);
    // Affectors gather over the ticks between two frames. Emptying them here keeps one from
    // raising ripples in a later frame too, so react_to_affectors has to run before this point.
    com::affectorList().clear();
    // From here retro_mode_now and survival_look_now work out their answer at each call, and
    // get_decor_instance takes the game's decor instead of the scene's.
    frameLooks.reset();
    scene = nullptr;
}

bool GameDrawer::UseRetroMode() const
{
    // The player's setting is tested first and holds even without a scene. After that a bonus
    // level is enough, and last a pixel art decor.
    const Configuration::PostFxEnum postFx = view_settings().postFx;
    if (postFx == Configuration::PostFxEnum::retro || postFx == Configuration::PostFxEnum::crt) return true;
    if (!scene) return false;
    const std::shared_ptr<LevelData> level = scene->level_data();
    if (level && level->isBonus) return true;
    const std::shared_ptr<DecorData> decor = scene->decor();
    return decor && decor->pixelArt;
}

bool GameDrawer::retro_mode_now() const
{
    return frameLooks ? frameLooks->retro : UseRetroMode();
}

character_drawing::SurvivalLook GameDrawer::survival_look_now() const
{
    return frameLooks ? frameLooks->survival : character_drawing::survival_look();
}

void GameDrawer::begin(Vec3 position, Vec2 rotation, float fieldOfView)
{
    const fna::Viewport& viewport = graphics::get_Device().Viewport();
    // A viewport of height 0 would divide by zero, so it takes the 16:9 ratio as the forced
    // setting does.
    const float aspect = forceAspectRatio || viewport.Height == 0
                             ? 16.0f / 9.0f
                             : static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
    if (scene && scene->facts().inUltraFreeze) feedback_data::play_globally(main_::get_Globals()->freezeContinuousEffect, 1.0f);
    const std::shared_ptr<GameplayConfigData> gameplay = main_::get_MetaGameConfig()->gameplayConfig.get();
    gameplayPlaneProj = gameplay_plane_projection(gameplay && gameplay->perspective3d);
    // Moves the by-value copies of position and field of view, so shake and zoom reach this
    // frame's projection but never the camera itself. It has to precede frame_camera, which reads
    // both.
    apply_screen_effects(position, fieldOfView);
    const std::span<const Zone_s* const> zones = scene ? scene->active_camera_zones() : std::span<const Zone_s* const>();
    viewProj = view_projection::frame_camera(position, rotation, fieldOfView, aspect, retro_mode_now(), zones);
    // The lists hold plain pointers to drawables owned elsewhere, so last frame's entries must go
    // before any pass can follow them. clear() keeps the reserved storage.
    for (SortedDrawableList* list : {&underlayRenderableList, &behindGroundRenderableList, &groundRenderableList,
                                     &gameplayPlaneRenderableList, &ambianceRenderableList, &reflectionRenderableList,
                                     &overlayRenderableList})
        list->clear();
    shadowMaskZoneList.clear();
    drawHud = false;
    // Made here and not in the constructor, so the view can exist before there is a graphics
    // device or loaded globals.
    if (!spriteBatch) spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
    if (!shadowSprite) shadowSprite = std::make_shared<AnimatedSprite>(main_::get_Globals()->shadowSprite.Path());
}

void GameDrawer::add_underlay(ISortedDrawable& d)
{
    if (d.DrawOrder() < groundDrawOrder) {
        // Only the underlay side drops details; a detail at ground order is always listed.
        if (!view_gfx().backgroundDetails && d.IsDetail() == DetailEnum::isDetail) return;
        underlayRenderableList.push_back(&d);
    } else {
        groundRenderableList.push_back(&d);
    }
}

void GameDrawer::add_overlay(ISortedDrawable& d)
{
    // All three conditions must hold to drop a drawable. Unlike add_underlay, which drops only
    // isDetail, this drops every detail kind other than isNotDetail.
    if (view_gfx().overlayDetails == Configuration::OverlayDetailsEnum::off && !(d.DrawOrder() <= overlayDetailDrawOrder) &&
        d.IsDetail() != DetailEnum::isNotDetail)
        return;
    overlayRenderableList.push_back(&d);
}

void GameDrawer::add_characters()
{
    for (const ViewCharacter& character : scene->characters()) {
        if (character.behindBackground) behindGroundRenderableList.push_back(character.drawable);
        else gameplayPlaneRenderableList.push_back(character.drawable);
    }
}

void GameDrawer::add_objects()
{
    for (ISortedDrawable* pickup : scene->pickups()) gameplayPlaneRenderableList.push_back(pickup);
    for (ISortedDrawableGroup* robot : scene->robots()) {
        SortedDrawableList* target = &gameplayPlaneRenderableList;
        robot->add_children_to_list(target);
    }
    add_physical_objects(scene->physical_objects());
    add_physical_objects(scene->glitch_physical_objects());
}

void GameDrawer::add_physical_objects(std::span<const ViewPhysicalObject> objects)
{
    for (const ViewPhysicalObject& object : objects) {
        SortedDrawableList* target = &gameplayPlaneRenderableList;
        // Layers not named here stay on the gameplay plane, the target set just above. It is set
        // again for each object, so one object's layer does not carry over to the next.
        switch (object.layer) {
        case RenderLayerEnum::behindGround: target = &behindGroundRenderableList; break;
        case RenderLayerEnum::ground: target = &groundRenderableList; break;
        case RenderLayerEnum::pools: target = &reflectionRenderableList; break;
        default: break;
        }
        // An object may bring a group, a single drawable, both or neither. With both, the group's
        // children enter the same list ahead of the drawable.
        if (object.group) object.group->add_children_to_list(target);
        if (object.drawable) target->push_back(object.drawable);
    }
}

void GameDrawer::add_hud()
{
    drawHud = !scene->facts().inUltraFreeze;
}
