#include "render/sprite_links_in_view.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Sprites play and draw in tests as in the program, which installs the
    // same table at start-up.
    sprite_links::install(render_sprite_links());
    return RUN_ALL_TESTS();
}
