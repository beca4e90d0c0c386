#include "_VuvoViduVer/MetaGame/front_end_screens.h"

#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"

namespace program {

void StartGameVideoScreen::handle_input()
{
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    add_screen(std::make_shared<TitleScreen>());
    remove_self();
}

void TitleScreen::update_gui()
{
    // A stack made before the root configuration loaded (tools, the stacks'
    // own tests) shows a title without a layout.
    if (!asset_cache::try_get_asset_in_cache<MetaGameConfigData>(main_::metaGameConfigRef.Path())) return;
    gui_context::gameScreen = this;
    update_root(main_::get_Globals()->titleScreenGui, gui);
}

void TitleScreen::draw()
{
    if (!gui) return;
    const auto context = root_context(*gui);
    if (!context) return;
    gui_context::gameScreen = this;
    gui->draw(*context);
}

}  // namespace program
