// The decor's animated sprites: names played in turn, quakes and music cues,
// random or synchronised starts, the interactive props (reach, flip, falling
// into holes, hiding and coming back), their draw at their own place, and
// frame commands and feedback phases kept off the game while drawing.
#include "core/random_generator.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "render/com.h"
#include "render/decor_animated_sprites.h"
#include "render/decor_frame.h"
#include "render/decor_sprites.h"
#include "render/view_shaders.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "support/alloc_counter.h"
#include "support/log_capture.h"
#include "support/sprite_draw_fixture.h"
#include "animated_sprite_test_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Override = utils::BoolOverrideEnum;
using ObjectPtr = std::shared_ptr<DecorObject>;
// One frame at sixty a second; the loops below count their updates in steps of this length.
const float frameTime = 1.0f / 60.0f;

// A frame command that counts its runs.
class CountRuns final : public FunctionData {
public:
    void execute(FunctionContext_s&) override { ++runs; }
    // One command object is shared by several frames, so this totals the runs of them all and
    // stays 0 as long as none was executed.
    int32_t runs = 0;
};

// Ties a level with one camera, ten units in front of the origin, to the global game state and
// view. A test makes its sprites, passes them to use(), places characters if it needs them, and
// only then updates, since the instance is null before use().
class DecorAnimatedSprites : public SpriteDrawFixture {
protected:
    DecorAnimatedSprites()
    {
        // The quake and music calls take neither a view nor an instance, so the view has to be
        // registered globally for them to reach this decor.
        com::set_current_view(view.get());
        game::state = std::make_shared<GameState>();
        level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        camera = std::make_shared<Camera>();
        camera->position = FixVec3(Vec3{0, 0, 10});
        level->cameraList.Add(camera);
    }
    // This body runs before the base fixture is destroyed, so the global pointer is cleared while
    // the view still exists and the next test starts without a stale one.
    ~DecorAnimatedSprites() override
    {
        com::set_current_view(nullptr);
        game::state = nullptr;
    }
    // Each call installs its asset under the same name, so sprites with different animations
    // cannot be told apart by asset within one test. Without names the array stays empty, which is
    // how the interactive props below are made.
    std::shared_ptr<DecorObject::SpriteAnimation> animated_sprite(
        const std::vector<std::shared_ptr<AnimatedSpriteData::Animation>>& animations, std::vector<std::string> names = {})
    {
        install("decor/animated", make_asset(animations));
        auto sprite = std::make_shared<DecorObject::SpriteAnimation>();
        sprite->set_Name("prop");
        sprite->animatedSpriteDataRef = AssetRef_s<AnimatedSpriteData>(String("decor/animated"));
        sprite->onGameplayPlane = true;
        sprite->animationNameArray = Array<String>(static_cast<int32_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) sprite->animationNameArray[static_cast<int32_t>(i)] = String(names[i]);
        return sprite;
    }
    // The decor of the level, with a hole zone over the square of half side 5.
    void use(std::initializer_list<ObjectPtr> top)
    {
        auto hole = std::make_shared<DecorObject::Zone>();
        hole->type = DecorZoneEnum::hole;
        // The corners follow each other around the square, so a prop or character near the origin
        // is well inside the zone.
        hole->zone.pointArray = Array<FixVec2>{FixVec2{Fix::from_int(-5), Fix::from_int(-5)}, FixVec2{Fix::from_int(5), Fix::from_int(-5)},
                                               FixVec2{Fix::from_int(5), Fix::from_int(5)}, FixVec2{Fix::from_int(-5), Fix::from_int(5)}};
        decor = std::make_shared<DecorData>();
        std::vector<ObjectPtr> objects(top);
        objects.push_back(hole);
        decor->objectArray = Array<ObjectPtr>::from(objects);
        // The object array, hole included, must be complete before this call, and the instance is
        // asked for only afterwards.
        decor->on_root_asset_modified("decor");
        install("decor/stage", decor);
        auto data = std::make_shared<LevelData>();
        data->decorDataRef = AssetRef_s<DecorData>(String("decor/stage"));
        install("levels/stage", data);
        level->levelDataRef = AssetRef_s<LevelData>(String("levels/stage"));
        scene.sceneDecor = decor;
        view->scene = &scene;
        // Comes last because the view finds the decor through its scene. Calling use() again in a
        // loop gives a new decor, so the pointer from the previous round must not be kept.
        instance = view->get_decor_instance();
    }
    // Adds to the list without clearing it, so a test that tries several places has to empty the
    // list itself.
    void character_at(float x)
    {
        auto character = std::make_shared<Character>();
        character->sprite = std::make_shared<AnimatedSprite>();
        character->sprite->position = FixVec3(Vec3{x, 0, 0});
        level->characterList.Add(character);
    }
    // Dereferences the sprite's instance, which the fixture does not make: call it after an
    // update, or check the pointer first as the scroller test does.
    std::string playing(DecorObject::SpriteAnimation& sprite) const { return sprite._instance->AnimationName().str(); }

    std::shared_ptr<LevelState> level;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<DecorData> decor;
    // Borrowed from the view, which owns it; null until use() has run.
    DecorInstance* instance = nullptr;
};

TEST_F(DecorAnimatedSprites, AScrollersAnimatedCopyPlaysTheScrollersAnimationWhenPlacedAgain)
{
    auto prop = animated_sprite({make_animation("Idle", 3), make_animation("Active", 30)}, {"Idle"});
    auto scroller = std::make_shared<DecorObject::Scroller>();
    scroller->set_Name("belt");
    scroller->size = {4, 1};
    // Speeds are in hundredths of a unit a second: 600 / 60 moves a copy 0.1 unit a frame, so it
    // crosses the belt's 4 units in about 40 frames. The 600 updates below leave room for many new
    // placements.
    scroller->speed = {600, 0};
    // The template's own list holds just "Idle", so a copy playing "Active" must have got that
    // name from the scroller.
    scroller->animName = String("Active");
    scroller->childArray = Array<ObjectPtr>{prop};
    use({scroller});
    // Counts sightings, the same copy again each frame. It shows that the loop had copies with an
    // instance to look at, so a failure to play can be told from a belt that stayed empty.
    int32_t placedWithTheirOwn = 0;
    bool played = false;
    for (int i = 0; i < 600 && !played; ++i) {
        decor_frame::update(*instance, frameTime);
        for (const ObjectPtr& copy : scroller->instanceList) {
            auto* animated = dynamic_cast<DecorObject::SpriteAnimation*>(copy.get());
            if (!animated || !animated->_instance) continue;
            ++placedWithTheirOwn;
            played = played || playing(*animated) == "Active";
        }
    }
    EXPECT_GT(placedWithTheirOwn, 0);
    EXPECT_TRUE(played) << "a copy placed again restarts its animated sprite on the scroller's animation";
}

TEST_F(DecorAnimatedSprites, NamesPlayInTurnAndAQuakeLeadsToTheSecond)
{
    // "Idle" and "quake_hit" are in the asset but not in the list of names, so the turn A, B, C
    // must pass over them.
    auto sprite = animated_sprite({make_animation("A", 3), make_animation("B", 3), make_animation("C", 3),
                                   make_animation("Idle", 3), make_animation("quake_hit", 2)},
                                  {"A", "B", "C"});
    // Rules out a random start frame, so the first animation recorded is the first in the list.
    sprite->synchronize = true;
    use({sprite});
    std::vector<std::string> seen;
    // Records a name when it changes, not once per frame. The limit of 40 updates ends the loop if
    // the sprite never moves on from a three-frame animation.
    for (int i = 0; i < 40 && seen.size() < 4; ++i) {
        decor_frame::update(*instance, frameTime);
        if (seen.empty() || seen.back() != playing(*sprite)) seen.push_back(playing(*sprite));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "A"}));

    // The quake is stored on the instance and consumed by the next update, so the animation can
    // change only after that update.
    decor_frame::play_quake(Fix::from_int(1));
    decor_frame::update(*instance, frameTime);
    EXPECT_EQ(playing(*sprite), "quake_hit");  // a lower-case prefix counts, "Idle" never
    // Two frames of quake animation end well within four updates. The expected follower is "B",
    // the second name, whichever one was playing when the quake came.
    for (int i = 0; i < 4 && playing(*sprite) == "quake_hit"; ++i) decor_frame::update(*instance, frameTime);
    EXPECT_EQ(playing(*sprite), "B");

    // Puts the sprite in a state the event has to undo: disabled and stopped on frame 2. Event 3
    // has another id and must leave the frame alone; event 4 rewinds to frame 0 and enables the
    // sprite, but keeps the animation "B".
    sprite->musicSyncId = 4;
    sprite->_animationEnabled = false;
    sprite->_instance->frame = Fix::from_int(2);
    decor_frame::handle_music_event(3);
    EXPECT_EQ(sprite->_instance->frame, Fix::from_int(2));
    decor_frame::handle_music_event(4);
    EXPECT_EQ(sprite->_instance->frame, Fix());
    EXPECT_EQ(playing(*sprite), "B");
    EXPECT_TRUE(sprite->_animationEnabled);
}

TEST_F(DecorAnimatedSprites, CopiesStartOnRandomFramesUnlessSynchronised)
{
    for (const bool synchronize : {false, true}) {
        std::vector<ObjectPtr> copies;
        for (int i = 0; i < 4; ++i) {
            auto copy = animated_sprite({make_animation("Long", 50)});
            copy->synchronize = synchronize;
            copy->_animationEnabled = false;  // read the start frames as made
            copies.push_back(copy);
        }
        // Listed one by one because use() takes an initializer list, which cannot be built from a
        // vector.
        use({copies[0], copies[1], copies[2], copies[3]});
        decor_frame::update(*instance, frameTime);
        std::vector<int32_t> frames;
        for (const ObjectPtr& copy : copies)
            frames.push_back(static_cast<DecorObject::SpriteAnimation&>(*copy)._instance->frame.to_int());
        // Asks only that the four starts are not all equal. If they are drawn evenly from 50
        // frames, a chance match of all four comes once in 50 x 50 x 50 = 125000 runs.
        if (synchronize) EXPECT_EQ(frames, std::vector<int32_t>(4, 0));
        else EXPECT_NE(std::count(frames.begin(), frames.end(), frames[0]), 4);
    }
}

TEST_F(DecorAnimatedSprites, ACharacterWithinReachSetsThePropRollingAndItsSide)
{
    struct Case {
        float characterX;
        const char* expected;
        bool flip;
    };
    // The reach ends somewhere between 1 and 2 units. A character on the right flips the prop, one
    // on the left does not, and one out of reach leaves it idle and unflipped.
    for (const Case c : {Case{2.0f, "Idle", false}, Case{1.0f, "Start", true}, Case{-1.0f, "Start", false}}) {
        // character_at() appends, so the character of the previous case would otherwise still be
        // within reach.
        level->characterList.Clear();
        auto sprite = animated_sprite({make_animation("Idle", 4), make_animation("Start", 3), make_animation("Active", 4)});
        sprite->interactive = true;
        use({sprite});
        character_at(c.characterX);
        decor_frame::update(*instance, frameTime);
        EXPECT_EQ(playing(*sprite), c.expected) << c.characterX;
        EXPECT_EQ(sprite->_instance->flipX, c.flip) << c.characterX;
    }
}

TEST_F(DecorAnimatedSprites, ARollingPropFallsIntoAHoleHidesAndComesBackOutOfView)
{
    // "Roll" lasts 60 frames, far longer than the fall, so the animation cannot run out before the
    // prop is hidden.
    auto sprite = animated_sprite({make_animation("Idle", 4), make_animation("Roll", 60)});
    sprite->interactive = true;
    sprite->interactiveFallInHoles = true;
    use({sprite});
    character_at(1);
    // The rest height r is 0: y <- y + (y - r) / 2 - raw 655, truncating.
    std::vector<int32_t> expected;
    // Gives -655, -1637, -3110, -5320, -8635, -13607, -21065, -32252. The limit is 21845 raw, so
    // -21065 still falls once more, and the first value beyond the limit is part of the sequence.
    for (int32_t y = 0; -y <= 0x5555;) {
        y = y + y / 2 - 655;
        expected.push_back(y);
    }
    std::vector<int32_t> seen;
    // Runs exactly the eight updates of the sequence, so the checks after it see the prop in the
    // very update that passed the limit: hidden, and back on "Idle".
    for (size_t i = 0; i < expected.size(); ++i) {
        decor_frame::update(*instance, frameTime);
        seen.push_back(sprite->_instance->position.y.raw);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sprite->get_instance(*instance).visibleOverride, Override::forceFalse);
    EXPECT_EQ(playing(*sprite), "Idle");
    // The configuration may not be loaded in a test run; the expected cooldown is then 10.
    const std::shared_ptr<GraphicsConfigData> config = view_shaders::cached_graphics_config();
    EXPECT_EQ(sprite->interactiveSpriteCooldown, config ? config->interactiveSpriteCooldown : 10.0f);

    sprite->interactiveSpriteCooldown = 0;  // its rest place in view: it stays hidden
    for (int i = 0; i < 10; ++i) decor_frame::update(*instance, frameTime);
    EXPECT_EQ(sprite->get_instance(*instance).visibleOverride, Override::forceFalse);
    EXPECT_EQ(playing(*sprite), "Idle");  // a hidden prop does not roll again

    // With the cooldown at zero, moving the camera 100 units aside is the one change made here, so
    // it is what lets the prop return, at its rest height, in a single update.
    camera->position = FixVec3(Vec3{100, 0, 10});
    decor_frame::update(*instance, frameTime);
    EXPECT_EQ(sprite->get_instance(*instance).visibleOverride, Override::none);
    EXPECT_EQ(sprite->_instance->position.y, Fix());
}

TEST_F(DecorAnimatedSprites, NeverCulledDrawnAtItsOwnPlace)
{
    auto sprite = animated_sprite({make_animation("A", 3)});
    sprite->onGameplayPlane = false;
    // Positions are in hundredths of a unit, so this is x = 1000 and z = -1. With the 0.1 scale
    // set below, x lands at 100 on a screen that ends at 1, and the sprite must still be handed
    // over.
    sprite->position = {100000, 0, -100};  // far beyond the screen
    auto displacement = std::make_shared<DecorModifier::Displacement>();
    displacement->displacement = {5, 5};
    auto group = std::make_shared<DecorObject::Group>();
    group->childArray = Array<ObjectPtr>{sprite};
    group->decorModifierArray = Array<std::shared_ptr<DecorModifier>>{displacement};
    use({group});
    decor_frame::update(*instance, frameTime);
    view->viewProj = fna::Matrix::CreateScale(0.1f);
    decor_frame::add_sprites_to_drawing_context(*instance, *view);
    ASSERT_EQ(view->decorDrawables.size(), 1u);
    view->decorDrawables[0].draw(RenderStyleEnum::normal, false);
    // Read after the draw. The group's displacement of 5 by 5 does not show up in the position,
    // and z keeps its -1 because the sprite is off the gameplay plane.
    EXPECT_EQ(sprite->_instance->position, FixVec3(Vec3{1000, 0, -1}));
}

TEST_F(DecorAnimatedSprites, FrameCommandsNeverRunWhileDrawingAndAreReportedOnce)
{
    auto animation = make_animation("A", 3);
    auto command = std::make_shared<CountRuns>();
    // Each frame carries the command, so whichever frame an update lands on would raise the count
    // if commands ran.
    for (auto& frame : animation->runtimeFrameArray) frame.function = command;
    auto sprite = animated_sprite({animation});
    use({sprite});
    // Opened after the decor is set up, so only lines logged from here on are counted.
    const LogLinesSince log;
    // Twenty updates take the three-frame animation round several times, so a report per loop or
    // per frame would show up as more than one.
    for (int i = 0; i < 20; ++i) decor_frame::update(*instance, frameTime);
    EXPECT_EQ(command->runs, 0);
    int32_t reports = 0;
    for (const std::string& line : log.lines()) reports += line.find("frame commands of decor/animated") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(DecorAnimatedSprites, AFeedbackPhaseDrawnWhileDrawingLeavesTheGamesGenerator)
{
    auto feedback = std::make_shared<FeedbackData>();
    feedback->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
    feedback->spriteEffectData->desyncPeriod = true;
    // Both ends of the period are equal, which leaves the phase as the part that can differ
    // between the effects.
    feedback->spriteEffectData->emitPeriod = {30, 30};
    install("fx/desync", feedback);
    game::state->random->init(7);
    // A copy by value, so the state from before the calls survives whatever they do to the game's
    // generator.
    const RandomGenerator before = *game::state->random;
    AnimatedSprite prop;
    AssetRef_s<FeedbackData> reference(String("fx/desync"));
    for (int i = 0; i < 8; ++i) prop.add_feedback(reference, true);
    RandomGenerator after = *game::state->random;
    RandomGenerator expected = before;
    // Compares the next three numbers of two copies. If a phase had been drawn from the game's
    // generator, the sequence after it would be shifted.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after.InternalSample(), expected.InternalSample());
    std::vector<int32_t> phases;
    for (int32_t i = 0; i < prop.effectList.Count(); ++i) phases.push_back(prop.effectList[i].emitDesync);
    EXPECT_NE(std::count(phases.begin(), phases.end(), phases[0]), 8);  // drawn from utils::random
}

TEST_F(DecorAnimatedSprites, AWarmFrameAllocatesNothing)
{
    auto cycling = animated_sprite({make_animation("A", 3), make_animation("B", 2), make_animation("Idle", 4)}, {"A", "B"});
    // Copied before any update, so both sprites share the asset reference and each gets its own
    // playback. The copy then drops the names and becomes interactive, which covers both ways of
    // choosing an animation.
    auto prop = std::make_shared<DecorObject::SpriteAnimation>(*cycling);
    prop->animationNameArray = Array<String>(0);
    prop->interactive = true;
    use({cycling, prop});
    character_at(8);  // out of reach
    const auto frame = [&] {
        // The hand-off appends to this list, so it is emptied by hand each frame or it would keep
        // growing and allocate.
        view->gameplayPlaneRenderableList.clear();
        decor_frame::add_sprites_to_drawing_context(*instance, *view);
        for (DecorSpriteDrawable& drawable : view->decorDrawables) drawable.draw(RenderStyleEnum::normal, false);
        decor_frame::update(*instance, frameTime);
    };
    // A hundred frames take A and B, five frames together, through about twenty turns, so buffers
    // have their final size before the counter is made.
    for (int i = 0; i < 100; ++i) frame();
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
