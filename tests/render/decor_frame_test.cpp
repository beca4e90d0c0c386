// The decor in the view: procedural sprite animations, modifiers, sprite
// placement, culling and drawing, the run-time instance's update and
// hand-off, quakes and music events, and the instance's replacement.
#include "core/random_generator.h"
#include "framework/global_content.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "render/com.h"
#include "render/decor_frame.h"
#include "render/decor_emitters.h"
#include "render/decor_modifiers.h"
#include "render/decor_scrollers.h"
#include "render/decor_sprite_animations.h"
#include "render/decor_sprites.h"
#include "schema/decor_data.h"
#include "support/alloc_counter.h"
#include "support/sprite_draw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ObjectPtr = std::shared_ptr<DecorObject>;
using Override = utils::BoolOverrideEnum;

// Positions are in hundredths of a world unit, so x = 150 is 1.5 units. The default image is the
// one-unit box the fixture registers; tests pass another name to get an image that is not there.
std::shared_ptr<DecorObject::Sprite> sprite_at(const char* name, IntVec3 position, const char* image = "decor/box")
{
    auto s = std::make_shared<DecorObject::Sprite>();
    s->set_Name(name);
    s->position = position;
    s->spriteDataRef = AssetRef_s<SpriteData>(String(image));
    return s;
}

// Children and modifiers are held by shared pointer, so a test can keep its own handles and change
// them after the decor is built.
std::shared_ptr<DecorObject::Group> group_of(const char* name, std::initializer_list<ObjectPtr> children,
                                             std::initializer_list<std::shared_ptr<DecorModifier>> modifiers = {})
{
    auto g = std::make_shared<DecorObject::Group>();
    g->set_Name(name);
    g->childArray = Array<ObjectPtr>(children);
    g->decorModifierArray = Array<std::shared_ptr<DecorModifier>>(modifiers);
    return g;
}

// Fills the tree before the root call, which works on the objects it finds. Two tests below ignore
// the result and call this just to have their sprites prepared.
std::shared_ptr<DecorData> built(std::initializer_list<ObjectPtr> top)
{
    auto decor = std::make_shared<DecorData>();
    decor->objectArray = Array<ObjectPtr>(top);
    decor->on_root_asset_modified("decor");
    return decor;
}

// Makes the animation the sprite's only one and links it back by hand, since these sprites never
// go through built(). An earlier animation lives on in the caller's pointer, and the sprite must
// outlive them all because the link does not own it.
template <class T>
std::shared_ptr<T> animated(DecorObject::Sprite& sprite, std::shared_ptr<T> animation)
{
    sprite.animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{animation};
    animation->_parent = &sprite;
    return animation;
}

// Starts without a running game: at_step() makes one the first time a test needs a step, and tests
// that never call it run with no game state at all.
class DecorFrame : public SpriteDrawFixture {
protected:
    DecorFrame()
    {
        add_texture("decor/texture", 100, 100);
        add_sprite("decor/box", 100, 100, "decor/texture");  // one world unit square
        com::set_current_view(view.get());
    }
    ~DecorFrame() override
    {
        com::set_current_view(nullptr);
        game::state = nullptr;
    }
    // The view looks up the decor through its scene, so both are set before the instance is taken.
    // The pointer is borrowed and ends with the next rebuild of the decor.
    void use(const std::shared_ptr<DecorData>& decor)
    {
        scene.sceneDecor = decor;
        view->scene = &scene;
        instance = view->get_decor_instance();
    }
    // A running game at decor step `step`.
    void at_step(int32_t step)
    {
        // Made once per test; later calls change just the step, so the modifiers see a step change
        // within the same game and not a new game.
        if (!game::state) {
            game::state = std::make_shared<GameState>();
            game::state->levelStateList.Add(std::make_shared<LevelState>());
        }
        game::state->decorStateStep = step;
    }

    DecorInstance* instance = nullptr;
};

TEST_F(DecorFrame, ProceduralAnimations)
{
    auto sprite = sprite_at("s", {});
    // Belongs to no decor; it is there because the update functions take an instance.
    DecorInstance none;

    auto scroll = animated(*sprite, std::make_shared<DecorSpriteAnimation::Scroll>());
    scroll->keepSynced = true;
    scroll->speed = {1, 0};
    // Five updates of 0.1 s at speed 1 add up to an offset of 0.5.
    for (int i = 0; i < 5; ++i) decor_animations::update(*scroll, 0.1f, 0, none);
    EXPECT_NEAR(scroll->offset.x, 0.5f, 1e-6f);

    auto once = animated(*sprite, std::make_shared<DecorSpriteAnimation::Blink>());
    once->type = DecorSpriteAnimation::Blink::BlinkTypeEnum::oneShotStartWithOn;
    once->onDuration = 2;
    // Comes after the type and duration are set, so the blink starts out from them. The 19 updates
    // make 1.9 s, just short of the 2 s it stays on; the next 100 go far past it.
    once->reset();
    for (int i = 0; i < 19; ++i) decor_animations::update(*once, 0.1f, 0, none);
    EXPECT_TRUE(once->_visible);
    for (int i = 0; i < 100; ++i) decor_animations::update(*once, 0.1f, 0, none);
    EXPECT_FALSE(once->_visible);  // off for good

    auto step = animated(*sprite, std::make_shared<DecorSpriteAnimation::BlinkSmooth>());
    step->smoothness = -1;
    decor_animations::update(*step, 0.01f, 0, none);  // the first update ends the first period
    // Taken after the first update has begun a new period. Half a second into it the alpha must
    // still equal this value, because a smoothness of -1 steps instead of blending.
    const float previous = step->_alphaLast;
    decor_animations::update(*step, 0.5f, 0, none);
    EXPECT_EQ(decor_animations::alpha(*step), previous);
    step->frequency = 0;  // a frequency of 0 holds the current value instead of NaN
    for (int i = 0; i < 3; ++i) decor_animations::update(*step, 1, 0, none);
    EXPECT_FALSE(std::isnan(decor_animations::alpha(*step)));

    DecorSpriteAnimation::Rotate rotate;
    rotate.speed = 0.5f;
    rotate.oscAmplitude = 0;
    // Half a turn a second for one second is half a circle, which is pi. The oscillation is
    // switched off so that it adds nothing.
    EXPECT_NEAR(decor_animations::rotation(rotate, 1), std::numbers::pi_v<float>, 1e-5f);
    rotate.oscRandom = 0;  // one oscillator divided by 1
    rotate.oscAmplitude = 1;
    EXPECT_TRUE(std::isfinite(decor_animations::rotation(rotate, 0.3f)));

    DecorSpriteAnimation::BackAndForth motion;
    motion.motion = {2, 0};
    motion.speed = 0.25f;
    motion.flipOnReturn = true;
    Vec2 flip;
    // A quarter cycle a second puts t = 1 at the peak of the sine, so the offset is the full
    // motion of 2. The direction comes from the cosine: positive at t = 0.5, negative at t = 1.5,
    // and the flip follows its sign.
    const Vec2 at1 = decor_animations::offset(motion, 1, flip);
    EXPECT_NEAR(at1.x, 2, 1e-5f);
    decor_animations::offset(motion, 0.5f, flip);  // cos > 0: moving forward
    EXPECT_EQ(flip.x, 1);
    decor_animations::offset(motion, 1.5f, flip);  // cos < 0: coming back
    EXPECT_EQ(flip.x, -1);

    auto bounce = animated(*sprite, std::make_shared<DecorSpriteAnimation::Quake>());
    // No time passes in this update, so the speed comes from the quake alone.
    decor_animations::update(*bounce, 0, 3.2f, none);
    EXPECT_NEAR(bounce->_speed, 0.75f, 1e-6f);

    auto vibrate = animated(*sprite, std::make_shared<DecorSpriteAnimation::Quake>());
    vibrate->type = DecorSpriteAnimation::Quake::QuakeTypeEnum::vibrate;
    decor_animations::update(*vibrate, 0.1f, 3.0f, none);  // two quakes of 1.5 in one frame
    EXPECT_NEAR(vibrate->_position, 1.9f, 1e-6f);
    // The position is still 1.9 from the update above, yet a negative mass must give no offset at
    // all.
    vibrate->mass = -1;
    EXPECT_EQ(decor_animations::offset(*vibrate), (Vec2{0, 0}));
}

TEST_F(DecorFrame, ALoopBlinkAlternatesEachSecondAndOnlyTheFirstHides)
{
    auto sprite = sprite_at("s", {});
    auto first = std::make_shared<DecorSpriteAnimation::Blink>();
    auto second = std::make_shared<DecorSpriteAnimation::Blink>();
    sprite->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{first, second};
    // Called for its effect on the sprite. The timers and phases are set afterwards, so nothing
    // done while building can disturb them.
    built({sprite});
    first->_visible = true;
    first->_timer = 0.05f;
    second->_visible = false;
    second->_timer = 100;
    DecorInstance none;
    std::vector<bool> phases;
    for (int i = 0; i < 30; ++i) {
        decor_animations::update(*first, 0.1f, 0, none);
        // The first blink switches in update 0 and then about every ten updates. Sampling at 5, 15
        // and 25 falls in the middle of each phase, so rounding in the summed 0.1 steps cannot
        // change the result.
        if (i % 10 == 5) phases.push_back(first->_visible);
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false}));
    // The second blink is off the whole time with a long timer, and the answer is expected to
    // follow the first one.
    EXPECT_EQ(decor_animations::hidden_by_blinks(*sprite), !first->_visible);
}

TEST_F(DecorFrame, SpritePlacementAndCulling)
{
    auto far = sprite_at("far", {250, -100, -300});
    built({far});
    // The distance is a 16.16 fixed-point number, about 13.04. A sprite three units behind the
    // plane is enlarged by 16.04 / 13.04, about 1.23, to make up for its depth.
    const float d = static_cast<float>(static_cast<double>(0x000D0968) / 65536.0);
    const Vec2 scale = decor_sprites::render_scale(*far, 1);
    EXPECT_FLOAT_EQ(scale.x, (d + 3) / d);
    EXPECT_NEAR(scale.x, 1.23f, 0.01f);

    // On the gameplay plane the depth of -300 no longer counts for scale or position, which become
    // 1 and 0.
    far->onGameplayPlane = true;
    EXPECT_EQ(decor_sprites::render_scale(*far, 1), (Vec2{1, 1}));
    EXPECT_EQ(decor_sprites::draw_position(*far).z, 0);
    DecorInstance none;
    EXPECT_FLOAT_EQ(DecorSpriteDrawable(*far, none, *view).GameplayPlaneDrawOrder(), 4.0f);

    auto mirrored = sprite_at("mirrored", {});
    mirrored->scaleMultiplier = {-2, 1};
    // A scale of -2 mirrors the one-unit box and doubles it. The corners must still come out in
    // order, or a width taken from them would be negative.
    const BoundingBox2d_s box = decor_sprites::bounds(*mirrored, 1);
    EXPECT_LT(box.min.x, box.max.x);
    EXPECT_FLOAT_EQ(box.max.x - box.min.x, 2);
    // A missing image is measured as one unit by one. At the origin such a box would be on the
    // screen, but the last check below shows that the sprite is culled all the same.
    EXPECT_EQ(decor_sprites::bounds(*sprite_at("lost", {}, "decor/missing"), 1).Size(), (Vec2{1, 1}));

    // Identity projection: the screen is the box (-1, -1) to (1, 1).
    auto edge = sprite_at("edge", {150, 0, 0});
    // The box is one unit wide, so at x = 1.5 its left side lies exactly on the screen's right
    // edge at 1, and touching counts as visible. One hundredth further it is out.
    EXPECT_FALSE(decor_sprites::culled(*edge, fna::Matrix::Identity(), 1));
    edge->position.x = 151;
    EXPECT_TRUE(decor_sprites::culled(*edge, fna::Matrix::Identity(), 1));
    EXPECT_TRUE(decor_sprites::culled(*sprite_at("lost", {}, "decor/missing"), fna::Matrix::Identity(), 1));
}

TEST_F(DecorFrame, DrawBlendsAndColours)
{
    auto added = sprite_at("added", {});
    added->blend = BlendModeEnum::add;
    added->color = Color_s{200, 100, 50, 128};
    auto multiplied = sprite_at("multiplied", {});
    auto parent = group_of("parent", {multiplied});
    // Set on the group and not on the child, so the child's draw shows whether the blend is
    // inherited.
    parent->blend = BlendModeEnum::multiply;
    auto plain = sprite_at("plain", {});
    use(built({added, parent, plain}));

    decor_sprites::draw(*added, *instance, *view, RenderStyleEnum::normal);
    decor_sprites::draw(*multiplied, *instance, *view, RenderStyleEnum::normal);
    decor_sprites::draw(*plain, *instance, *view, RenderStyleEnum::normal);
    decor_sprites::draw(*plain, *instance, *view, RenderStyleEnum::shadow);  // decor sprites cast no shadow
    // Four calls and three draws: the shadow call adds none. The assertion also protects the
    // indexing below.
    ASSERT_EQ(backend->draws.size(), 3u);
    EXPECT_EQ(backend->draws[0].state.blendState, fna::BlendState::AlphaBlend().get());
    const fna::Vector4 addColour = backend->draws[0].vector4("Color");
    // Adding needs no blend state of its own. With premultiplied colours an alpha of 0 leaves the
    // background at full strength, and the source is added to it.
    EXPECT_EQ(addColour.W, 0);
    // Premultiplying gives 200 x 128 / 255 = 100.4, rounded down to 100; the tolerance allows
    // about one step of 255.
    EXPECT_NEAR(addColour.X * 255, std::floor(200 * 128 / 255.0f), 1.01f);
    EXPECT_EQ(backend->draws[1].state.blendState, global_content::premultipliedMultiplyBlendState().get());
    EXPECT_EQ(backend->draws[2].state.blendState, fna::BlendState::AlphaBlend().get());
}

TEST_F(DecorFrame, TheInstanceUpdatesAndHandsOverItsSprites)
{
    auto ambiance = sprite_at("ambiance", {0, 0, -100});
    ambiance->isAmbiance = true;
    // The sprite is both ambiance and on the gameplay plane. Ambiance has to win: the sprite is
    // expected in that list, and the gameplay list stays empty.
    ambiance->onGameplayPlane = true;
    auto first = sprite_at("first", {});
    auto second = sprite_at("second", {});
    auto front = sprite_at("front", {0, 0, 100});
    auto quaking = sprite_at("quaking", {});
    auto quake = std::make_shared<DecorSpriteAnimation::Quake>();
    quake->type = DecorSpriteAnimation::Quake::QuakeTypeEnum::vibrate;
    quaking->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{quake};
    // Hidden, so it must be missing from the lists below, while its quake is still expected to
    // react to the updates.
    quaking->visible = false;
    auto decor = built({ambiance, first, second, front, quaking});
    use(decor);
    // Refers to the same storage as the instance's list, so the later check can tell a list
    // refilled in place from a newly made one.
    const List<std::shared_ptr<DecorObject::Sprite>> storage = instance->dynSpriteList;

    decor_frame::play_quake(Fix::from_float(0.5f));
    decor_frame::play_quake(Fix::from_float(1.0f));
    // Quakes before an update add up, here 0.5 + 1.0. The next update passes the sum on and sets
    // it back to 0.
    EXPECT_FLOAT_EQ(instance->quakeAmount, 1.5f);
    // With a time step of 0 the quake's position does not decay and equals the amount exactly. The
    // second update has nothing left to pass on, so the position stays.
    decor_frame::update(*instance, 0);
    EXPECT_FLOAT_EQ(quake->_position, 1.5f);
    EXPECT_EQ(instance->quakeAmount, 0);
    decor_frame::update(*instance, 0);
    EXPECT_FLOAT_EQ(quake->_position, 1.5f);
    EXPECT_TRUE(instance->dynSpriteList.same_instance(storage));
    EXPECT_EQ(instance->dynSpriteList.Count(), decor->_spriteArray.Length());

    view->begin({0, 0, 10}, {0, 0}, 0.8f);
    view->viewProj = fna::Matrix::CreateScale(0.1f);
    decor_frame::add_sprites_to_drawing_context(*instance, *view);
    ASSERT_EQ(view->ambianceRenderableList.size(), 1u);
    EXPECT_TRUE(view->gameplayPlaneRenderableList.empty());
    // The downcast holds because the decor hand-off is what filled these lists, and it puts decor
    // sprites in them.
    const auto names = [](const SortedDrawableList& list) {
        std::vector<std::string> out;
        for (ISortedDrawable* d : list) out.push_back(static_cast<DecorSpriteDrawable*>(d)->sprite().Name().str());
        return out;
    };
    EXPECT_EQ(names(view->groundRenderableList), (std::vector<std::string>{"second", "first"}));  // reverse tree order
    // Depth chooses the list: sprites at z = 0 go to the ground, the one at z = 100 to the
    // overlay.
    EXPECT_EQ(names(view->overlayRenderableList), (std::vector<std::string>{"front"}));
}

TEST_F(DecorFrame, EachHandOffSeesTheGroupsShownNowAndTheImagesLoadedNow)
{
    auto deep = sprite_at("deep", {});
    auto inner = group_of("inner", {sprite_at("deeper", {}), deep});
    auto outer = group_of("outer", {inner, sprite_at("shallow", {})});
    // Without an image it must not appear in the first four results, which leaves them to the
    // group overrides alone.
    auto far = sprite_at("far", {3000, 0, 0}, "decor/late");  // 30 units right, its image not there yet
    use(built({outer, far}));
    view->begin({0, 0, 10}, {0, 0}, 0.8f);
    view->viewProj = fna::Matrix::CreateScale(0.1f);
    // Hands over without any update in between, so overrides and images have to be read at the
    // hand-off itself. The list is emptied first because the hand-off appends.
    const auto handed = [&] {
        view->groundRenderableList.clear();
        decor_frame::add_sprites_to_drawing_context(*instance, *view);
        std::vector<std::string> out;
        for (ISortedDrawable* d : view->groundRenderableList) out.push_back(static_cast<DecorSpriteDrawable*>(d)->sprite().Name().str());
        return out;
    };
    EXPECT_EQ(handed(), (std::vector<std::string>{"shallow", "deep", "deeper"}));
    // Hiding the inner group takes both of its sprites away and leaves "shallow", which hangs
    // directly under the outer one.
    inner->get_instance(*instance).visibleOverride = Override::forceFalse;
    EXPECT_EQ(handed(), (std::vector<std::string>{"shallow"}));
    // Put back before the outer group is hidden, so the empty list that follows is due to the
    // outer group alone.
    inner->get_instance(*instance).visibleOverride = Override::none;
    outer->get_instance(*instance).visibleOverride = Override::forceFalse;
    EXPECT_TRUE(handed().empty());
    outer->get_instance(*instance).visibleOverride = Override::none;
    // A sprite's own override, below two groups, hides that sprite alone.
    deep->get_instance(*instance).visibleOverride = Override::forceFalse;
    EXPECT_EQ(handed(), (std::vector<std::string>{"shallow", "deeper"}));
    deep->get_instance(*instance).visibleOverride = Override::none;

    // Its image arrives, 70 units wide: "far" now reaches the screen.
    add_sprite("decor/late", 7000, 100, "decor/texture");
    // The image now reaches 35 units each way from x = 30, so its left side is at -5, inside a
    // screen that covers -10 to 10 at this scale. It comes first because the order runs backwards
    // through the tree, and no rebuild was needed.
    EXPECT_EQ(handed(), (std::vector<std::string>{"far", "shallow", "deep", "deeper"}));
}

TEST_F(DecorFrame, AReloadReplacesTheInstanceAndLevelsWithoutDecorHaveNone)
{
    auto decor = built({sprite_at("a", {})});
    use(decor);
    DecorInstance* before = view->get_decor_instance();
    // Asking again without a change must return the same instance, or run-time state would be lost
    // on each call.
    EXPECT_EQ(view->get_decor_instance(), before);
    decor->on_root_asset_modified("decor");
    DecorInstance* after = view->get_decor_instance();
    // Compares generations and not addresses, since a new instance may be allocated where the old
    // one was. The earlier pointer must not be dereferenced any more.
    EXPECT_EQ(after->_generation, decor->_generation);
    EXPECT_NE(view->decorInstance.get(), nullptr);
    // Only the scene's decor is cleared; the view has to notice on the next request. The two calls
    // after it then run with no instance and must simply return.
    scene.sceneDecor = nullptr;
    EXPECT_EQ(view->get_decor_instance(), nullptr);
    decor_frame::play_quake(Fix::from_int(1));  // nothing to shake
    decor_frame::handle_music_event(3);
}

TEST_F(DecorFrame, MusicEventsShowAndHideGroups)
{
    auto music = std::make_shared<DecorModifier::MusicSyncEvent>();
    auto g = group_of("g", {sprite_at("a", {})}, {music});
    use(built({g}));
    struct Case {
        int32_t show, hide, id;
        Override expected;
    };
    // The show id clears the override and the hide id forces it off. When both ids are equal
    // hiding wins, and an id that matches neither changes nothing.
    for (const Case c : {Case{1, 2, 1, Override::none}, Case{1, 2, 2, Override::forceFalse}, Case{3, 3, 3, Override::forceFalse},
                         Case{1, 2, 9, Override::forceTrue}}) {
        music->show = c.show;
        music->hide = c.hide;
        // The event never sets forceTrue, so starting from it separates an override that was
        // cleared to none from one that was left alone.
        g->get_instance(*instance).visibleOverride = Override::forceTrue;
        decor_frame::handle_music_event(c.id);
        EXPECT_EQ(g->get_instance(*instance).visibleOverride, c.expected) << c.id;
    }
}

TEST_F(DecorFrame, VisibilityAndSurvivalModifiers)
{
    auto visibility = std::make_shared<DecorModifier::Visibilty>();
    // "c" is in the group but not in this list, so it has to stay hidden at each of the three
    // steps. Step 3 is in no entry and hides the other two as well.
    visibility->childToShowArray = Array<DecorModifier::Visibilty::NameAndStep_s>{{"a", 1}, {"b", 2}};
    auto a = sprite_at("a", {});
    auto b = sprite_at("b", {});
    auto c = sprite_at("c", {});
    auto g = group_of("g", {a, b, c}, {visibility});
    auto survival = std::make_shared<DecorModifier::Survival>();
    survival->layerArray = Array<String>{String("autel"), String("lance"), String("x")};
    auto layers = group_of("layers", {sprite_at("1", {}), sprite_at("autel", {}), sprite_at("lance", {}), sprite_at("x", {})},
                           {survival});
    use(built({g, layers}));
    const auto shown = [&](const DecorObject& o) { return decor_sprites::is_visible(o, *instance); };
    for (int32_t step = 1; step <= 3; ++step) {
        at_step(step);
        decor_frame::update(*instance, 0.016f);
        EXPECT_EQ(shown(*a), step == 1);
        EXPECT_EQ(shown(*b), step == 2);
        EXPECT_FALSE(shown(*c));
    }
    for (int32_t step = 0; step < 40; ++step) {
        at_step(step);
        // Updates this one modifier directly, so nothing else in the decor can change the
        // overrides between the two readings.
        decor_modifiers::update(*survival, 0, *instance);
        std::vector<Override> first;
        for (const ObjectPtr& child : layers->childArray) first.push_back(child->get_instance(*instance).visibleOverride);
        // Makes the modifier choose again although the step has not changed. The choice must
        // depend on the step alone, or two runs of a level would show different layers.
        survival->lastStateStep = -1;  // another run at the same step
        decor_modifiers::update(*survival, 0, *instance);
        std::vector<Override> again;
        for (const ObjectPtr& child : layers->childArray) again.push_back(child->get_instance(*instance).visibleOverride);
        EXPECT_EQ(first, again);
        // Children 1 and 2 are "autel" and "lance", which must not both be forced on at the same
        // step. Forty steps are tried because the choice varies with the step.
        EXPECT_FALSE(first[1] == Override::forceTrue && first[2] == Override::forceTrue) << step;
    }
}

TEST_F(DecorFrame, DisplacementAndScrollerSpeed)
{
    auto displacement = std::make_shared<DecorModifier::Displacement>();
    auto motion = std::make_shared<DecorModifier::Displacement::MotionData>();
    motion->displacement = {0, -3};
    motion->associatedStep = 1;
    displacement->motions = Array<std::shared_ptr<DecorModifier::Displacement::MotionData>>{motion};
    auto speed = std::make_shared<DecorModifier::ScrollerSpeed>();
    speed->speedFactor = 3;
    speed->step = 1;
    auto moved = sprite_at("moved", {});
    // Both modifiers sit on the group, while the results are read from the child, so the lookup
    // has to go up through its parent.
    use(built({group_of("g", {moved}, {displacement, speed})}));
    at_step(1);
    const float dt = 1.0f / 60.0f;
    // An update places the group by the frames counted before it: the
    // 31st shows 30 frames of motion.
    for (int i = 0; i < 31; ++i) decor_frame::update(*instance, dt);
    // Thirty frames are half a second, and half of the -3 has been covered. The speed factor has
    // already reached its full 3 by then.
    EXPECT_NEAR(decor_sprites::displacement(*moved).y, -1.5f, 1e-4f);
    EXPECT_NEAR(decor_sprites::speed_modifier(*moved), 3.0f, 1e-4f);
    for (int i = 0; i < 30; ++i) decor_frame::update(*instance, dt);
    // Compared exactly: once the motion has run its time it must rest on the target and not go on
    // past it.
    EXPECT_EQ(decor_sprites::displacement(*moved).y, -3.0f);

    motion->reverse = true;
    // Step 2 is not the motion's step. Going there and back is what gives step 1 a fresh start.
    at_step(2);
    decor_frame::update(*instance, dt);
    at_step(1);  // a step change restarts the time
    decor_frame::update(*instance, dt);
    // The total counts updates and not seconds, so it is 1 after the single update since the
    // restart. Reversed, the motion begins at its far end, hence the -3 straight away.
    EXPECT_EQ(displacement->totalTime, 1);
    EXPECT_NEAR(displacement->displacement.y, -3.0f, 1e-4f);
    at_step(2);
    for (int i = 0; i < 30; ++i) decor_frame::update(*instance, dt);
    // Away from its step the factor goes back to 1, and half a second is enough for it.
    EXPECT_NEAR(speed->currentSpeedFactor, 1.0f, 1e-4f);
}

TEST_F(DecorFrame, AColourBlinkWhoseConditionIsFalseKeepsBlinking)
{
    auto blink = std::make_shared<DecorModifier::BlinkSmoothColor>();
    blink->activeCondition = std::make_shared<DecorCondition>();
    // The game stays at step 0, so the condition never holds in this test.
    blink->activeCondition->step = 5;
    auto leaf = sprite_at("leaf", {});
    auto g = group_of("g", {leaf}, {blink});
    g->color = Color_s{255, 0, 0, 255};
    use(built({g}));
    at_step(0);
    decor_frame::update(*instance, 0.1f);
    // The blink is the group's one modifier, so its run-time state is the first component. The
    // state lives on the instance and not on the modifier.
    const auto* state = dynamic_cast<DecorComponentInstance::BlinkSmoothColor*>(g->get_instance(*instance).components[0].get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->timer, 1.0f);  // running
    // After this update the leaf still shows the group's red, although the blink's timer is
    // running.
    EXPECT_EQ(decor_sprites::draw_color(*leaf, *instance), (Color_s{255, 0, 0, 255}));
}

TEST_F(DecorFrame, ALightInAGroupWhoseColourBlinkRunsIsLitWithTheBlinksColour)
{
    auto blink = std::make_shared<DecorModifier::BlinkSmoothColor>();
    // Both ends of the blink are the same blue, so the result does not depend on where in its
    // period the blink is.
    blink->colorA = Color_s{0, 0, 255, 255};
    blink->colorB = Color_s{0, 0, 255, 255};
    auto lamp = std::make_shared<DecorObject::Light>();
    lamp->set_Name(String("lamp"));
    auto g = group_of("g", {lamp}, {blink});
    g->color = Color_s{255, 0, 0, 255};
    use(built({g}));
    EXPECT_EQ(lamp->DrawColor(), (Color_s{255, 0, 0, 255})) << "the group's own colour before the blink runs";
    decor_frame::update(*instance, 0.1f);
    // The override colour is meant to be read only while this flag is set, so it is checked first.
    ASSERT_TRUE(g->_overridesColor);
    EXPECT_EQ(lamp->DrawColor(), g->_overrideColor) << "the blink's colour in place of the group's";
    // The comparison above would also pass if the override had simply copied the group's red; this
    // one rules that out.
    EXPECT_NE(lamp->DrawColor(), (Color_s{255, 0, 0, 255}));
}

}  // namespace

namespace {

// Templates have to be added before use(), since the tree is built from the scroller's children at
// that moment.
class DecorScrollers : public DecorFrame {
protected:
    std::shared_ptr<DecorObject::Scroller> scroller = std::make_shared<DecorObject::Scroller>();

    // The image is one unit wide, so the scale is the width in units. The child array has a fixed
    // length and is rebuilt with the new piece at its end; the piece is returned so that a test
    // can give it children.
    std::shared_ptr<DecorObject::Sprite> add_template(float width)
    {
        auto piece = sprite_at("piece", {});
        piece->scaleMultiplier = {width, 1};
        scroller->childArray = Array<ObjectPtr>::from([&] {
            std::vector<ObjectPtr> children(scroller->childArray.begin(), scroller->childArray.end());
            children.push_back(piece);
            return children;
        }());
        return piece;
    }
    // Returns whole hundredths of a unit in the order of the scroller's list. The cast relies on
    // the templates being sprites.
    std::vector<int32_t> shown_x() const
    {
        std::vector<int32_t> xs;
        for (const ObjectPtr& copy : scroller->instanceList) xs.push_back(static_cast<DecorObject::Sprite&>(*copy).position.x);
        return xs;
    }
};

TEST_F(DecorScrollers, PoolsPlacementAndMotion)
{
    scroller->size = {20, 4};
    add_template(3);
    add_template(5);
    use(built({scroller}));
    // Each set holds both templates and takes 3 + 5 = 8 units, so three sets make six copies.
    EXPECT_EQ(decor_scrollers::fill_the_pool(*scroller, 1), 6);  // 20 -> 12 -> 4 -> -4: three sets

    scroller->speed = {0, 0};
    decor_scrollers::update(*scroller, *instance, 1, true, 1);
    // A speed of zero has no direction of its own, so the scroller falls back to the x axis and
    // can still place its copies. A second update of a whole second then moves nothing.
    EXPECT_EQ(scroller->direction, (Vec2{1, 0}));
    const std::vector<int32_t> still = shown_x();
    EXPECT_FALSE(still.empty());
    decor_scrollers::update(*scroller, *instance, 1, true, 1);
    EXPECT_EQ(shown_x(), still);

    scroller->speed = {150, 0};
    // Equal ends leave no chance in the gap, which makes it exactly one unit.
    scroller->gap = {100, 100};
    // Dropping the pool makes the next update build and place the copies anew with the new gap;
    // its time step of 0 keeps them from moving yet.
    scroller->pool = nullptr;
    decor_scrollers::update(*scroller, *instance, 0, true, 1);
    const std::vector<int32_t> first = shown_x();
    for (int32_t i = 1; i < scroller->instanceList.Count(); ++i) {  // exactly one unit between copies
        auto& a = static_cast<DecorObject::Sprite&>(*scroller->instanceList[i - 1]);
        auto& b = static_cast<DecorObject::Sprite&>(*scroller->instanceList[i]);
        // Measured from the right side of one copy to the left side of the next, because the
        // copies differ in width and their centres are not evenly spaced. The tolerance covers
        // positions rounded to hundredths.
        const float gap = (b.FloatPosition().x - decor_sprites::bounds(b, 1).Size().x / 2) -
                          (a.FloatPosition().x + decor_sprites::bounds(a, 1).Size().x / 2);
        EXPECT_NEAR(gap, 1.0f, 0.02f);
    }
    decor_scrollers::update(*scroller, *instance, 0.01f, true, 1);
    // Moving at 150 for 0.01 s gives 1.5, but positions are whole numbers: the copy moves 1 and
    // the accumulator keeps 0.5. The next update has 1.5 + 0.5 = 2 to spend, so the total is 3.
    EXPECT_EQ(shown_x()[0], first[0] - 1);
    EXPECT_FLOAT_EQ(scroller->accumulator.x, 0.5f);
    decor_scrollers::update(*scroller, *instance, 0.01f, true, 1);
    EXPECT_EQ(shown_x()[0], first[0] - 3);

    scroller->pool = nullptr;  // a rebuild develops the same way
    decor_scrollers::update(*scroller, *instance, 0, true, 1);
    // Templates and gaps must be chosen the same way on each rebuild, or the scenery would change
    // when the pool is remade.
    EXPECT_EQ(shown_x(), first);
}

TEST_F(DecorScrollers, ShownCopiesJoinTheFrameUnlessTheScrollerIsHidden)
{
    scroller->size = {6, 4};
    auto piece = add_template(1);
    // Gives the template a child, so each copy brings two sprites into the frame; this is the
    // factor 2 in the counts below.
    piece->childArray = Array<ObjectPtr>{sprite_at("child", {})};
    auto decor = built({scroller});
    use(decor);
    decor_frame::update(*instance, 0.01f);
    const int32_t copies = scroller->instanceList.Count();
    ASSERT_GT(copies, 0);
    EXPECT_EQ(instance->dynSpriteList.Count(), decor->_spriteArray.Length() + 2 * copies);
    // The copies stand before the decor's own sprites in the list.
    EXPECT_EQ(instance->dynSpriteList[0].get(), scroller->instanceList[0].get());
    decor_frame::update(*instance, 0.01f);
    // The copies are gathered afresh each update; if they were added to the previous ones, the
    // count would rise here.
    EXPECT_EQ(instance->dynSpriteList.Count(), decor->_spriteArray.Length() + 2 * scroller->instanceList.Count());

    // Hiding removes the copies from the frame but not the passing of time, so the belt has moved
    // on when it is shown again.
    scroller->visible = false;
    const float before = scroller->currentTime;
    decor_frame::update(*instance, 0.01f);
    EXPECT_EQ(instance->dynSpriteList.Count(), decor->_spriteArray.Length());
    EXPECT_GT(scroller->currentTime, before);  // still scrolling
}

TEST_F(DecorScrollers, TinyTemplatesAreCapped)
{
    scroller->size = {100000, 1};
    // Filling 100000 units with pieces of 0.001 would take a hundred million copies, so the limit
    // has to end the loop.
    add_template(0.001f);
    use(built({scroller}));
    EXPECT_EQ(decor_scrollers::fill_the_pool(*scroller, 1), decor_scrollers::maxPoolSize);
}

}  // namespace

namespace {

TEST_F(DecorFrame, AnElevatorRidesWaitsForTheWrapThenMoves)
{
    auto elevator = std::make_shared<DecorModifier::Elevator>();
    // The shaft and the toppers are found by name among the group's children, so these strings
    // must match the sprites made below.
    elevator->scroller = "shaft";
    elevator->toppers = Array<String>{String("top")};
    elevator->speed = {0, 2};
    elevator->distance = {0, 1};
    elevator->associatedStep = 1;
    auto shaft = sprite_at("shaft", {});
    auto top = sprite_at("top", {});
    use(built({group_of("g", {shaft, top}, {elevator})}));
    const auto override_of = [&](const DecorObject& o) { return o.get_instance(*instance).visibleOverride; };

    at_step(1);
    decor_frame::update(*instance, 0.1f);
    // During the ride the shaft is shown and its texture scrolls, while the topper stays hidden
    // until the arrival.
    EXPECT_EQ(override_of(*shaft), Override::none);
    EXPECT_EQ(override_of(*top), Override::forceFalse);
    auto* scroll = shaft->first_animation<DecorSpriteAnimation::Scroll>();
    ASSERT_NE(scroll, nullptr);  // made for the ride
    EXPECT_EQ(scroll->speed, (Vec2{0, 2}));

    // Leaving the ride's step does not end the ride at once: the shaft goes on until its texture
    // has come round.
    at_step(2);
    scroll->offset = {0, 0.5f};  // mid-texture: not yet wrapped
    decor_frame::update(*instance, 0.1f);
    EXPECT_EQ(override_of(*top), Override::forceFalse);
    EXPECT_EQ(elevator->timer, 0);
    // At speed 2 a sixtieth of a second covers 0.033 of the texture, so 0.01 past the wrap counts
    // as just wrapped, while 0.5 did not.
    scroll->offset = {0, 1.01f};  // wrapped within the last 1/60 s
    decor_frame::update(*instance, 0.1f);
    EXPECT_EQ(override_of(*top), Override::none);
    // From here on the texture stands still and the group itself moves.
    EXPECT_EQ(scroll->speed, (Vec2{0, 0}));
    for (int i = 0; i < 20; ++i) decor_frame::update(*instance, 0.1f);
    EXPECT_GE(std::fabs(elevator->displacement.y), 1.0f);
    // The motion ends after the step that passes the distance of 1, so it can overshoot by at most
    // one step, 2 x 0.1. Twenty updates without a stop would have gone 4 units.
    EXPECT_LT(std::fabs(elevator->displacement.y), 1.0f + 0.2f + 1e-5f);
    EXPECT_NEAR(decor_sprites::displacement(*top).y, elevator->displacement.y, 1e-6f);
}

TEST_F(DecorFrame, EmittersRunOnlyNearTheCameras)
{
    auto emitter = std::make_shared<DecorObject::Emitter>();
    // Emitters are placed in world units, unlike the sprites above with their hundredths.
    emitter->position = {3, 1, 2};
    emitter->onGameplayPlane = true;
    use(built({emitter}));
    const BoundingBox2d_s cameras(Vec2{-10, -5}, Vec2{10, 5});
    // The emitter stands at depth 2, but on the gameplay plane its scale stays 1.
    EXPECT_EQ(decor_emitters::render_scale(*emitter, 1), 1.0f);
    EXPECT_FALSE(decor_emitters::is_culled(*emitter, 1, cameras));
    decor_emitters::update(*emitter, 0.25f, 1, cameras);
    // The first update within range starts the emission, which leaves the timer at the full
    // duration.
    EXPECT_FLOAT_EQ(emitter->_timer, emitter->emitterData->emitter.duration);

    emitter->position.x = 30;
    const float timer = emitter->_timer;
    decor_emitters::update(*emitter, 0.25f, 1, cameras);
    // An emitter out of range is frozen, its timer included, so it goes on from the same point
    // when a camera comes near.
    EXPECT_EQ(emitter->_timer, timer);
    emitter->position.x = 10 + 3.25f;  // the cull box (1 x 1.5 + 5 wide) touches the cameras' edge
    // The box is 6.5 wide, so its half of 3.25 puts the left side exactly at 10. Touching the edge
    // counts as inside, as it does for sprites.
    EXPECT_FALSE(decor_emitters::is_culled(*emitter, 1, cameras));
}

}  // namespace

namespace {

TEST_F(DecorScrollers, AFrameAllocatesNothingOnceWarm)
{
    scroller->size = {12, 4};
    // Three units a second over the 300 warm-up frames make 15 units, more than the belt's 12.
    scroller->speed = {300, 0};
    scroller->gap = {10, 50};
    add_template(1)->childArray = Array<ObjectPtr>{sprite_at("child", {})};
    add_template(2);
    auto blink = std::make_shared<DecorModifier::BlinkSmoothColor>();
    auto visibility = std::make_shared<DecorModifier::Visibilty>();
    // "shown" is visible at step 0, and its neighbour is in no entry and stays hidden, so both
    // outcomes run in each frame.
    visibility->childToShowArray = Array<DecorModifier::Visibilty::NameAndStep_s>{{"shown", 0}};
    auto shown = sprite_at("shown", {0, 0, -200});
    auto rotate = std::make_shared<DecorSpriteAnimation::Rotate>();
    auto smooth = std::make_shared<DecorSpriteAnimation::BlinkSmooth>();
    shown->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{rotate, smooth};
    use(built({scroller, group_of("g", {shown, sprite_at("hidden", {0, 0, 100})}, {blink, visibility})}));
    at_step(0);
    view->viewProj = fna::Matrix::CreateScale(0.1f);
    // Empties the lists the sprites at their different depths can land in, since the hand-off
    // appends and a growing list would allocate.
    const auto frame = [&] {
        view->underlayRenderableList.clear();
        view->groundRenderableList.clear();
        view->overlayRenderableList.clear();
        decor_frame::add_sprites_to_drawing_context(*instance, *view);
        decor_frame::update(*instance, 1.0f / 60.0f);
    };
    for (int i = 0; i < 300; ++i) frame();  // copies recycled many times over
    // Made after the warm-up, so the growth of pools and lists is not counted. Any allocation in
    // the next 300 frames would then be one that repeats in play.
    AllocationCounter counter;
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
