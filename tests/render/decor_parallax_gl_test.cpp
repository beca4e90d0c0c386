// A three-plane parallax decor drawn for real by the OpenGL backend in a
// window on a private Xvfb server and read back: the same tile is 1.23x as
// wide on plane -3 as on the gameplay plane, and narrower on plane +1, by
// the render scale (D - z) / D of the camera distance D, whether each
// sprite draws quad by quad or the list's sprites go as one run.
#include "framework/framework_game.h"
#include "framework/graphics_host.h"
#include "render/com.h"
#include "render/decor_frame.h"
#include "render/decor_sprites.h"
#include "render/sorted_list_drawing.h"
#include "schema/decor_data.h"
#include "support/sprite_draw_fixture.h"
#include "support/gl_window.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class DecorParallaxGl : public SpriteDrawFixture {
protected:
    DecorParallaxGl()
    {
        if (!display.available()) return;
        game = open_gl_window(size, size);
        com::set_current_view(view.get());
    }
    ~DecorParallaxGl() override
    {
        com::set_current_view(nullptr);
        game.reset();
    }

    // The lit pixels of a row of the back buffer.
    int32_t lit_width(const std::vector<fna::Color>& back, int32_t row) const
    {
        int32_t count = 0;
        for (int32_t x = 0; x < size; ++x) count += back[static_cast<size_t>(row * size + x)].R > 127 ? 1 : 0;
        return count;
    }

    static constexpr int32_t size = 200;  // the window; one world unit is 100 pixels
    XvfbDisplay display{640, 480, 24};
    std::unique_ptr<fna::Game> game;
};

std::shared_ptr<DecorObject::Sprite> tile_at(IntVec3 position)
{
    auto sprite = std::make_shared<DecorObject::Sprite>();
    sprite->spriteDataRef = AssetRef_s<SpriteData>(String("decor/tile"));
    sprite->position = position;
    return sprite;
}

TEST_F(DecorParallaxGl, AFarPlaneTileIsWiderThanTheSameTileNearer)
{
    SKIP_OR_FAIL_WITHOUT(display);
    add_texture("decor/white", 1, 1);
    add_sprite("decor/tile", 100, 30, "decor/white");  // 1 x 0.3 world units
    auto far = tile_at({0, 60, -300});
    auto gameplay = tile_at({0, 0, 0});
    gameplay->onGameplayPlane = true;
    auto near = tile_at({0, -60, 100});
    auto decor = std::make_shared<DecorData>();
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{far, gameplay, near};
    decor->on_root_asset_modified("decor/parallax");
    scene.sceneDecor = decor;
    view->scene = &scene;
    DecorInstance& instance = *view->get_decor_instance();
    decor_frame::update(instance, 0);
    view->viewProj = fna::Matrix::CreateScale(1, 1, 0.1f);  // planes -3..+1 inside the depth range

    // Drawn sprite by sprite, quad by quad, then as the view draws its
    // lists (the three in one run): the same widths.
    fna::GraphicsDevice& device = graphics::get_Device();
    std::vector<DecorSpriteDrawable> drawables;
    for (const auto& sprite : {far, gameplay, near}) drawables.emplace_back(*sprite, instance, *view);
    const SortedDrawableList list{&drawables[0], &drawables[1], &drawables[2]};
    std::vector<std::array<int32_t, 3>> widths;
    for (const bool listed : {false, true}) {
        device.Clear(fna::Color{0, 0, 0, 255});
        if (listed) draw_sorted_list(list, RenderStyleEnum::normal);
        else
            for (const auto& sprite : {far, gameplay, near}) decor_sprites::draw(*sprite, instance, *view, RenderStyleEnum::normal);
        std::vector<fna::Color> back(size * size);
        device.GetBackBufferData(back);
        widths.push_back({lit_width(back, 40), lit_width(back, 100), lit_width(back, 160)});
    }
    EXPECT_EQ(widths[0], widths[1]);

    const float d = decor_sprites::camera_distance();
    const int32_t farWidth = widths[0][0];
    const int32_t gameplayWidth = widths[0][1];
    const int32_t nearWidth = widths[0][2];
    EXPECT_NEAR(gameplayWidth, 100, 1);
    EXPECT_NEAR(farWidth, 100 * (d + 3) / d, 1.5);
    EXPECT_NEAR(nearWidth, 100 * (d - 1) / d, 1.5);
    EXPECT_NEAR(static_cast<float>(farWidth) / static_cast<float>(gameplayWidth), 1.23f, 0.02f);
}

}  // namespace
