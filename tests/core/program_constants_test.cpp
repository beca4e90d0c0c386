/*
 * Guards constants whose exact values other values depend on: raw fixed-point numbers, and two
 * name tables that are matched by index.
 */
#include "core/game_config.h"
#include "core/obsolete_gameplay_globals.h"

#include <gtest/gtest.h>

namespace globals = obsolete_gameplay_globals;

TEST(ProgramConstants, FixedPointTuningHasItsExactRawValues)
{
    EXPECT_EQ(globals::PlaneShiftSpeed.raw, 3932);
    EXPECT_EQ(globals::MaxCollisionCorrectionPerIteration.raw, 3277);
    // With 65536 raw units to one, 2228224 is exactly 34, so the conversion to float loses nothing
    // and the equality below can be exact.
    EXPECT_EQ(globals::BackDashStaminaCost.raw, 2228224);
    // The back dash costs exactly what the floating jump cancel costs.
    EXPECT_EQ(static_cast<float>(globals::BackDashStaminaCost), globals::JumpCancelStaminaCost);
}

TEST(ProgramConstants, TextureContainersPairWithTheirTables)
{
    // Fatal on a mismatch, because the loop indexes both tables with the first one's size.
    ASSERT_EQ(game_config::textureBigfileNameArray.size(), game_config::textureTableNameArray.size());
    for (size_t i = 0; i < game_config::textureBigfileNameArray.size(); ++i) {
        const std::string_view container = game_config::textureBigfileNameArray[i];
        const std::string_view table = game_config::textureTableNameArray[i];
        // "textures02" goes with "texture_table02": the same suffix.
        EXPECT_EQ(container.substr(std::string_view("textures").size()), table.substr(std::string_view("texture_table").size()));
    }
    EXPECT_EQ(game_config::shortGameName, "KEX4");
}
