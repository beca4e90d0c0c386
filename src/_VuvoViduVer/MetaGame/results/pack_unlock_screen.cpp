/*
 * Takes its layout from the globals only if the root content is loaded, and counts its own input
 * calls, so a press first closes it on the 61st.
 */
#include "_VuvoViduVer/MetaGame/results/pack_unlock_screen.h"

#include "schema/main_root_content.h"

namespace program {

PackUnlockScreen::PackUnlockScreen(int32_t packId_) : packId(static_cast<float>(packId_))
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiTovinUnlocked;
}

void PackUnlockScreen::handle_input()
{
    timer += 1;
    if (timer > minimumShownFrames && (is_just_pressed(ActionEnum::select) || is_just_pressed(ActionEnum::cancel)))
        remove_self();
}

}  // namespace program
