/*
 * Forwards the shell's calls to one GameDrawer, made by whichever call first asks for it; the copy
 * to the back buffer is static and asks for none.
 */
#include "render/com_to_meta_game.h"

#include "render/com.h"

namespace com_to_meta_game {

GameDrawer& ForFriends_MainGameDrawer()
{
    // Lives until the process ends; the device it draws on is never destroyed either.
    static GameDrawer& mainGameDrawer = *new GameDrawer(true, true, true);
    return mainGameDrawer;
}

void start_session(bool newSession, ViewScene& scene)
{
    ForFriends_MainGameDrawer().on_session_start(newSession, scene);
}

void setup_mainRenderTarget()
{
    GameDrawer& drawer = ForFriends_MainGameDrawer();
    // Set before the drawer works, so code that asks com for the view meanwhile finds this one.
    com::set_current_view(&drawer);
    drawer.setup_mainRenderTarget();
}

void draw_gameplay(ViewScene& scene, float dt, float hudDt)
{
    GameDrawer& drawer = ForFriends_MainGameDrawer();
    com::set_current_view(&drawer);
    drawer.draw_frame(scene, dt, hudDt);
}

void draw_mainRenderTarget_on_backBuffer()
{
    GameDrawer::draw_mainRenderTarget_on_backBuffer();
}

}  // namespace com_to_meta_game
