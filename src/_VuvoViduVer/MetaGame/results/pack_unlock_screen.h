#pragma once
// PackUnlockScreen: announces an unlockable pack that a stage result opened,
// over the stage summary. Its layout reads `packId` through the binding
// context. After 60 frames select or cancel closes it.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"

#include <cstdint>
#include <optional>

namespace program {

class PackUnlockScreen : public GameScreen {
public:
    static constexpr int32_t minimumShownFrames = 60;

    explicit PackUnlockScreen(int32_t packId);

    float packId = 0;  // index in the configuration's unlockable packs
    int32_t timer = 0;

    void handle_input() override;
    std::optional<float> AnnouncedPackId() const override { return packId; }
};

}  // namespace program
