// The decor is presentation only: the decor stage (every decor kind: blink
// feedbacks carrying a gameplay quake and a desynchronised sprite effect,
// flags whose frames carry commands, interactive cans beside the players,
// scrollers, an emitter, every modifier) drawn 600 frames through the real
// view leaves the game exactly as a twin game stepped the same way without
// any view: equal state hashes every frame and the same generator.
#include "core/random_generator.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "render/com.h"
#include "render/game_view_scene.h"
#include "schema/decor/decor_sprite_animations.h"
#include "schema/decor_data.h"
#include "support/decor_stage_game.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using FrameInputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

class DecorPresentationOnly : public SpriteDrawFixture {
protected:
    DecorPresentationOnly() { add_texture(decor_stage::texturePath, 1, 1); }
    ~DecorPresentationOnly() override
    {
        com::set_current_view(nullptr);
        game::state = nullptr;
    }
    DecorStageGame stage{*root.metaGameConfig};
};

TEST_F(DecorPresentationOnly, DrawingTheDecorNeverChangesTheGame)
{
    const std::shared_ptr<GameState> drawn = stage.start();
    const std::shared_ptr<GameState> twin = reflection::deep_clone(drawn);
    ASSERT_EQ(state_hash(*drawn), state_hash(*twin));
    RandomGenerator inputsRandom;
    inputsRandom.init(77);
    GameViewScene scene;
    const float dt = 1.0f / 60.0f;
    int32_t decorFramesWithCans = 0;
    int32_t canFramesMoving = 0;
    for (int32_t frame = 0; frame < 600; ++frame) {
        FrameInputs inputs{};
        for (auto& record : inputs)
            record = {static_cast<uint8_t>(inputsRandom.Next() & 0xff), static_cast<uint8_t>(inputsRandom.Next() & 0xff)};

        com::set_current_view(nullptr);
        twin->advance_one_frame(inputs, false);

        com::set_current_view(view.get());
        drawn->advance_one_frame(inputs, false);
        scene.refresh(drawn);
        view->draw_frame(scene, dt, dt);
        if (view->decorInstance && view->decorInstance->dynSprAnimsList.Count() > 0) ++decorFramesWithCans;
        for (const auto& sprite : view->decorInstance->_data->_sprAnimsArray)
            if (sprite->interactive && sprite->_instance && sprite->_instance->AnimationName().view_or_empty() != "Idle")
                ++canFramesMoving;

        ASSERT_EQ(state_hash(*drawn), state_hash(*twin)) << "frame " << frame;
    }
    EXPECT_EQ(decorFramesWithCans, 600);  // the decor ran every frame
    EXPECT_GT(canFramesMoving, 0);         // and the players set cans rolling
    RandomGenerator a = *drawn->random;
    RandomGenerator b = *twin->random;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.InternalSample(), b.InternalSample());
}

TEST_F(DecorPresentationOnly, AFullScreenEffectsQuakeShakesTheDecor)
{
    const std::shared_ptr<GameState> game = stage.start();
    GameViewScene scene;
    const float dt = 1.0f / 60.0f;
    com::set_current_view(view.get());
    const FrameInputs none{};
    const auto step = [&] {
        game->advance_one_frame(none, false);
        scene.refresh(game);
        view->draw_frame(scene, dt, dt);
    };
    step();
    ASSERT_TRUE(view->decorInstance);
    const auto crate = std::dynamic_pointer_cast<DecorObject::Sprite>(view->decorInstance->_data->get_object_by_name(String("crate")));
    ASSERT_TRUE(crate);
    auto* shake = crate->first_animation<DecorSpriteAnimation::Quake>();
    ASSERT_NE(shake, nullptr);
    // Whatever the lamps' flashes did, the crate comes to rest before the quake.
    shake->_position = 0;
    shake->_speed = 0;
    view->decorInstance->quakeAmount = 0;
    AssetRef_s<FeedbackData> flash{String(decor_stage::flashPath)};
    view->play_full_screen_effect(flash);
    EXPECT_FLOAT_EQ(view->decorInstance->quakeAmount, 1.0f) << "the effect's quake reaches the decor";
    step();
    EXPECT_NE(shake->_position, 0.0f) << "and the decor's next update shakes the crate";
}

}  // namespace
