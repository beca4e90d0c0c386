// How far a GUI cut-scene has played: the first cut-scene node of the
// screen's tree tells it, and the loading cut-scene holds that node at half
// of its length while the next game loads.
#include "_VuvoViduVer/MetaGame/screens/cutscene_screen.h"

#include "gui/gui_cutscene_instance.h"
#include "persistence/asset_cache.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_data.h"

namespace program {

GuiCutsceneInstance* CutsceneScreen::first_cutscene() const
{
    return guiInstance ? guiInstance->find_instance_in_children<GuiCutsceneInstance>() : nullptr;
}

bool CutsceneScreen::is_finished() const
{
    if (cutsceneId >= count()) return true;
    const AssetRef_s<GuiNodeData>& current = nodeDataArray[cutsceneId];
    // The data cannot play a missing asset: it counts as played.
    if (current.IsNull() || asset_cache::try_get_asset_in_cache(type_of<GuiNodeData>(), current.Path()).is_null())
        return true;
    if (!guiInstance) return false;
    // A layout without a cut-scene node has nothing to wait for.
    const GuiCutsceneInstance* cutscene = first_cutscene();
    return !cutscene || cutscene->isCutsceneFinished;
}

void CutsceneScreen::hold_half_way_while_loading()
{
    GuiCutsceneInstance* cutscene = first_cutscene();
    bool reachedHalf = !cutscene || cutscene->isCutsceneFinished;  // nothing to hold: load at once
    if (cutscene && !reachedHalf) {
        const auto* data = dynamic_cast<const GuiCutsceneData*>(cutscene->_data.get());
        const float half = data ? static_cast<float>(data->cutsceneGlobalDuration) * (1.0f / 60.0f) / 2.0f : 0.0f;
        if (cutscene->accumulatedTime > half) {
            cutscene->accumulatedTime = half;
            reachedHalf = true;
        }
    }
    if (reachedHalf && !didStartLoading) {
        start_loading();
        didStartLoading = true;
    }
}

}  // namespace program
