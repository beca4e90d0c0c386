// A sprite asset from a data folder: read and indexed by the asset cache,
// played as a one-shot whose frame runs its command, and drawn lit beside
// two decor lights on the recording device.
#include "sprites/animated_sprite.h"

#include "gameplay/function_context.h"
#include "persistence/asset_cache.h"
#include "render/animated_sprite_test_assets.h"
#include "render/sprite_drawing.h"
#include "support/data_folder_builder.h"
#include "support/sprite_draw_fixture.h"

namespace {

// Takes a sprite from storage to the screen: two records are written to a data folder, read back
// by the asset cache, played and drawn. The folder must be complete and pinned before the cache is
// initialised, and the animated sprite is created only after that. This command notes which frame
// was showing whenever it runs. The test hangs it on a frame of the loaded data, plays the
// animation to its end, then draws the sprite as it stands there.
class NoteFrame final : public FunctionData {
public:
    void execute(FunctionContext_s& context) override { frames.push_back(context.sprite->DisplayedFrame()); }
    std::vector<int32_t> frames;
};

class SpriteEndToEnd : public SpriteDrawFixture {};

TEST_F(SpriteEndToEnd, ASpriteFromTheDataFolderPlaysAndDrawsLit)
{
    const auto white = add_texture("tex/white", 4, 4);
    auto layerSprite = std::make_shared<SpriteData>();
    layerSprite->size = {100, 200};
    SpriteData::Quad_s quad;
    quad.texture.set_Path(String("tex/white"));
    quad.destinationRect = {0, 0, 100, 200};
    layerSprite->quadArray = Array<SpriteData::Quad_s>{quad};
    auto stored = std::make_shared<AnimatedSpriteData>();
    stored->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{make_animation("Idle", 1),
                                                                                    make_animation("Attack", 4)};
    // Each frame of the attack gets the layer, so the frame on which the one-shot stops has
    // something to draw.
    for (AnimatedSpriteData::RuntimeFrame_s& frame : stored->animationArray[1]->runtimeFrameArray) {
        AnimatedSpriteData::SpriteDrawingCommand_s layer;
        layer.data.set_Path(String("sprites/fist"));
        layer.scale = {1, 1};
        layer.color = Color_s::white;
        frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    }

    test_support::DataFolder folder;
    folder.write_bigfile({data_container::record_entry("sprites/fist", box(layerSprite)),
                          data_container::record_entry("sprites/hero", box(stored)),
                          data_container::dependencies_entry({})});
    folder.write_empty_texture_containers();
    folder.pin();
    asset_cache::init();

    AnimatedSprite hero{String("sprites/hero")};
    ASSERT_TRUE(hero.Data());
    EXPECT_EQ(hero.Data()->get_animation_id(String("Attack")), 1);  // indexed when read
    auto command = std::make_shared<NoteFrame>();
    hero.Data()->animationArray[1]->runtimeFrameArray[2].function = command;

    hero.play_animation(String("Attack"), -1, AnimatedSprite::AnimationMode::OneShot, true, false, Fix());
    // Five updates carry the four frames past the last one, which is what sets finished.
    for (int32_t i = 0; i < 5; ++i) hero.update_animation(true);
    EXPECT_TRUE(hero.finished);
    // A single entry shows that the command ran once, on its own frame 2, and not on every update.
    EXPECT_EQ(command->frames, std::vector<int32_t>{2});

    // Both lights lie at depth -0.5, off the sprite's own depth of 0, and are √(1 + 1 + 0.25) =
    // 1.5 away, within their radius of 3.
    add_light({-1, 1, -0.5f}, 3, false, Color_s::red);
    add_light({1, 1, -0.5f}, 3, false, Color_s::blue);
    view->viewProj = fna::Matrix::CreateScale(0.2f);
    sprite_drawing::draw_ex(hero, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s::white, 1);
    const auto lit = draws_of("shader/rimlight");
    ASSERT_EQ(lit.size(), 1u);
    const auto colors = std::get<std::vector<fna::Vector4>>(lit[0].parameters.at("Color"));
    // Lights take the slots in the order they were added, and the unused third slot stays zero.
    EXPECT_EQ(colors[0], (fna::Vector4{1, 0, 0, 1}));
    EXPECT_EQ(colors[1], (fna::Vector4{0, 0, 1, 1}));
    EXPECT_EQ(colors[2], (fna::Vector4{}));
    // The same texture object that was added at the start is bound, so the path stored in the
    // record led back to it.
    EXPECT_EQ(lit[0].state.textures[0], white->texture.get());
}

}  // namespace
