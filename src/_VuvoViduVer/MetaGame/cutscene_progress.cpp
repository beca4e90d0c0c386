// How far a GUI cut-scene has played. The GUI's cut-scene nodes do not yet
// report their time or their end, so a cut-scene counts as finished only
// when its asset is missing (the data cannot play it); a loading cut-scene
// then holds no pose of its own and loads from its first update.
#include "_VuvoViduVer/MetaGame/cutscene_screen.h"

#include "persistence/asset_cache.h"
#include "schema/gui/gui_node_data.h"

namespace program {

bool CutsceneScreen::is_finished() const
{
    if (cutsceneId >= count()) return true;
    const AssetRef_s<GuiNodeData>& current = nodeDataArray[cutsceneId];
    return current.IsNull() || asset_cache::try_get_asset_in_cache(type_of<GuiNodeData>(), current.Path()).is_null();
}

}  // namespace program
