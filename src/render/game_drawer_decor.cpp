/*
 * Hands out the view's single cached decor instance; alternating between two decors rebuilds it
 * each time, so a returned pointer should not be kept across calls.
 */
#include "gameplay/game.h"
#include "render/game_drawer.h"
#include "schema/decor_data.h"

DecorInstance* GameDrawer::get_decor_instance()
{
    return get_decor_instance(scene != nullptr ? scene->decor() : game::Decor());
}

DecorInstance* GameDrawer::get_decor_instance(const std::shared_ptr<DecorData>& decor)
{
    if (!decor) return nullptr;
    if (!decorInstance || decorInstance->_data != decor || decorInstance->_generation != decor->_generation)
        decorInstance = std::make_shared<DecorInstance>(decor);
    return decorInstance.get();
}
