/*
 * Carries out the scene's decor hooks, some on the decor data itself and others on the instance
 * the view holds for it. Without a decor or an instance a hook does nothing, or answers false or
 * null.
 */
#include "gameplay/game.h"
#include "render/com.h"
#include "render/decor_frame.h"
#include "render/game_drawer.h"
#include "render/game_view_scene.h"

void GameViewScene::add_decor_sprites(GameDrawer& view)
{
    if (DecorInstance* instance = view.get_decor_instance(_decor)) decor_frame::add_sprites_to_drawing_context(*instance, view);
}

void GameViewScene::add_shadow_mask_zones(GameDrawer& view)
{
    if (_decor) decor_frame::add_zones_to_drawing_context(*_decor, view);
}

void GameViewScene::update_decor(float dt)
{
    // Looked up on each call, as no view may be installed; the step is then skipped.
    GameDrawer* view = com::View();
    if (DecorInstance* instance = view != nullptr ? view->get_decor_instance(_decor) : nullptr) decor_frame::update(*instance, dt);
}

void GameViewScene::initialize_decor()
{
    if (_decor) _decor->initialize();
}

bool GameViewScene::in_shallow_water(FixVec2 point) const
{
    // Tests against the zone records taken at the last refresh.
    return _decor && _decor->find_active_zone(point, DecorZoneEnum::shallowWater, std::span<const ZoneInstance_s>(_zoneInstances.begin(), _zoneInstances.end()));
}

DecorInstance* GameViewScene::decor_instance() const
{
    GameDrawer* view = com::View();
    return view != nullptr ? view->get_decor_instance(_decor) : nullptr;
}
