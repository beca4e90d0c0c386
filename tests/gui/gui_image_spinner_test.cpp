// The image spinner: the window of images around the selection, the
// highlighted selection, and arrays of unequal length.
#include "gui/gui_image_spinner_instance.h"
#include "gui_list_fixture.h"

#include <gtest/gtest.h>

namespace {

class GuiImageSpinner : public GuiListFixture {
protected:
    GuiImageSpinner()
    {
        add_texture("tex", 4, 4);
        for (int32_t i = 0; i < 5; ++i) {
            add_sprite("GUI/test/normal" + std::to_string(i), 10, 10, "tex");
            add_sprite("GUI/test/lit" + std::to_string(i), 20, 10, "tex");
        }
    }
    // The widths drawn (20 for the highlighted image) and their lefts.
    std::vector<std::pair<float, float>> strip(int32_t normal, int32_t lit, int32_t display, int32_t selected)
    {
        auto spinner = std::make_shared<GuiImageSpinnerData>();
        spinner->name = "spinner";
        spinner->displayCount = display;
        spinner->imagesNormal = Array<AssetRef_s<SpriteData>>(normal);
        for (int32_t i = 0; i < normal; ++i) spinner->imagesNormal[i].set_Path(String("GUI/test/normal" + std::to_string(i)));
        spinner->imagesHighlighted = Array<AssetRef_s<SpriteData>>(lit);
        for (int32_t i = 0; i < lit; ++i) spinner->imagesHighlighted[i].set_Path(String("GUI/test/lit" + std::to_string(i)));
        root = container("root", {spinner});
        root->localSize = {1920, 1080};
        tree = nullptr;
        update();
        static_cast<GuiImageSpinnerInstance*>(tree->find_node_in_children("spinner"))->index = selected;
        std::vector<std::pair<float, float>> drawn;
        for (const auto& q : frame()) drawn.emplace_back(q.right - q.left, q.left);
        return drawn;
    }
    using Strip = std::vector<std::pair<float, float>>;
};

TEST_F(GuiImageSpinner, TheWindowFollowsTheSelectionWithoutPassingTheEnds)
{
    // Margin 4 between images.
    EXPECT_EQ(strip(5, 5, 3, 0), (Strip{{20, 0}, {10, 24}, {10, 38}}));
    EXPECT_EQ(strip(5, 5, 3, 4), (Strip{{10, 0}, {10, 14}, {20, 28}}));
    EXPECT_EQ(strip(5, 5, 3, 2), (Strip{{10, 0}, {20, 14}, {10, 38}}));
    EXPECT_EQ(strip(5, 5, 7, 1).size(), 5u);
    EXPECT_EQ(strip(5, 5, 7, 1)[1].first, 20);
    // Unequal arrays: only as many as the shorter holds.
    EXPECT_EQ(strip(5, 3, 7, 0).size(), 3u);
}

}  // namespace
