#pragma once
// BioViewerScreen: the character biographies, one entry each in a ring that
// left and right walk (up and down keep the cursor). The biography under the
// cursor fills the layout: its name as the title, five texts ("BIO",
// "OCCUPATION", "STYLE", "HOBBY", "MOVES"), up to four animated sprites
// ("SPR_0" to "SPR_3", the others hidden), the portrait ("PORTRAIT") and five
// ratings as stars ("STAR0" to "STAR4" under "POWER", "TECHNIQUE", "SPEED",
// "JUMP", "STAMINA": v stars shown, at most five, none for 0 or less). Each
// entry shows its biography's selected or unselected picture.
//
// Without biographies the screen has no entries and draws nothing; back
// still returns to the extras menu. Missing nodes are skipped.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/extras_screen_data.h"

#include <memory>

namespace program {

class BioViewerScreen : public MenuScreen {
public:
    BioViewerScreen();

    // The biography under the cursor; none without biographies.
    std::shared_ptr<ExtrasScreenData::BioInfo> get_CurrentBio() const;

    void update_gui() override;
    void draw() override;

private:
    Array<std::shared_ptr<ExtrasScreenData::BioInfo>> biographies;
};

}  // namespace program
