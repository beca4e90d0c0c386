// A fighter drawn by the view: shaken during hit stop, raised by its
// vertical offset keyframes, fading in from its spawn protection and
// glitching in a survival level, its shadow blob from the graphics
// configuration, faint as a spectator, the acting character while its layers
// draw, and nothing of its simulated state changed by a draw.
#include "render/character_drawing.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "framework/global_content.h"
#include "gameplay/state_hash.h"
#include "platform/online/global_state.h"
#include "render/acting_character_links_in_view.h"
#include "render/com.h"
#include "render/sprite_links_in_view.h"
#include "schema/configuration.h"
#include "schema/gameplay_config_data.h"
#include "schema/graphics_config_data.h"
#include "support/one_layer_sprite.h"
#include "support/scripted_game_mode.h"
#include "support/sprite_draw_fixture.h"
#include "support/survival_test_mode.h"

#include <gtest/gtest.h>

namespace {

using K = CharacterStateKind;

// Sets up one standing fighter with a four-frame body, a shadow blob and its own definition, then
// reads the results from the draws the backend recorded. The view and the online state are
// process-wide, so the constructor installs them and the destructor takes them back.
class CharacterDrawing : public SpriteDrawFixture {
protected:
    CharacterDrawing()
    {
        add_texture("blank", 1, 1);
        add_sprite("sprites/body", 64, 128, "blank");
        install("fighter/sprite", one_layer_sprite("sprites/body", 4));
        install("fighter/blob", one_layer_sprite("sprites/body", 1));
        // Different factors on the two axes, so that a mix-up of width and depth shows in the blob
        // test.
        data->scale = FixVec2(Fix::from_int(2), Fix::from_int(1));
        install("fighter/data", data);
        fighter->dataRef = AssetRef_s<CharacterData>(String("fighter/data"));
        fighter->sprite = std::make_shared<AnimatedSprite>(String("fighter/sprite"));
        fighter->sprite->animationId = 0;
        // Inside the fixture's clip square (identity projections), or the quad is culled.
        fighter->sprite->position = FixVec3(Fix::from_float(0.1f), Fix(), Fix());
        fighter->state = std::make_shared<StandWalk>();
        // A round distance for the drawn checks: two steps of shaking move the fighter by 0.2
        // world units.
        root.graphics->hitFreezeVibrationDistance = 0.1f;
        com::set_current_view(view.get());
        view->shadowSprite = std::make_shared<AnimatedSprite>(String("fighter/blob"));
        // Kept so the destructor can put it back. The test gets a fresh state, which
        // make_spectator and the survival test may change freely.
        _previousGlobal = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
    }
    ~CharacterDrawing() override
    {
        online::set_GlobalState(_previousGlobal);
        com::set_current_view(nullptr);
    }

    // The x of the fighter's lit draw, in world units.
    float drawn_x() { return drawn_world().M41; }
    float drawn_y() { return drawn_world().M42; }
    // Draws the fighter once and returns the world matrix of its first lit layer. Earlier draws
    // are cleared first, or entry 0 would belong to an older one; at() throws if nothing was
    // drawn.
    fna::Matrix drawn_world()
    {
        backend->draws.clear();
        character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
        return draws_of("shader/rimlight").at(0).matrix("World");
    }

    // Puts three things together: a free training mode, a training configuration with
    // spectatorMode set, and the fighter as player 0. It changes the state the constructor
    // installed, so nothing has to be undone here.
    void make_spectator()
    {
        auto mode = std::make_shared<ScriptedGameMode>();
        mode->freeTraining = true;
        online::GlobalState()->gameMode = mode;
        online::GlobalState()->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
        online::GlobalState()->trainingConfig->spectatorMode = true;
        fighter->playerId = 0;
    }

    std::shared_ptr<CharacterData> data = std::make_shared<CharacterData>();
    std::shared_ptr<Character> fighter = std::make_shared<Character>();

private:
    std::shared_ptr<MetaGameGlobalState> _previousGlobal;
};

TEST_F(CharacterDrawing, HitStopShakesTowardTheBackZeroOneTwoOne)
{
    struct Case {
        const char* what;
        std::shared_ptr<CharacterState> state;
        int32_t freeze;
        bool facesLeft;
        float steps;  // of the vibration distance; negative is to the left
    };
    // A held body that struggles uses its own vibration instead of the hit pattern: 10 pixels at
    // 100 to the unit are 0.1, which the table writes as 0.2 steps of 0.5.
    auto held = std::make_shared<StandHit>();
    held->grabSourceUid = 7;
    held->struggleVibration = Fix::from_int(10);
    // The frames left, taken modulo 4, choose 0, 1, 2 or 1 steps, so 4, 3, 2 and 1 give 0, -1, -2,
    // -1. The sign points to the fighter's back and turns over when it faces left. After the
    // freeze a standing hit goes on shaking with its timer at -2, an air hit does not.
    const Case cases[] = {
        {"air hit, 4 frames left", std::make_shared<AirHit>(), 4, false, 0},
        {"air hit, 3 frames left", std::make_shared<AirHit>(), 3, false, -1},
        {"air hit, 2 frames left", std::make_shared<AirHit>(), 2, false, -2},
        {"air hit, 1 frame left", std::make_shared<AirHit>(), 1, false, -1},
        {"facing left", std::make_shared<AirHit>(), 2, true, 2},
        {"hit stop over", std::make_shared<AirHit>(), -2, false, 0},
        {"standing, no hit", std::make_shared<StandWalk>(), 2, false, 0},
        {"standing hit stun after the freeze", std::make_shared<StandHit>(), -2, false, -2},
        {"held and struggling: its vibration only", held, -2, false, 0.2f},
    };
    for (const Case& c : cases) {
        fighter->state = c.state;
        fighter->hitFreezeTimer = Fix::from_int(c.freeze);
        fighter->sprite->flipX = c.facesLeft;
        // The distance is passed in here, so these checks do not depend on the 0.1 of the
        // fixture's configuration.
        EXPECT_FLOAT_EQ(character_drawing::shake_offset(*fighter, 0.5f), c.steps * 0.5f) << c.what;
    }
    // A lying body with its shake flag shakes against its slide by the state's
    // timer (plus one), hit stop or not, whichever way it faces.
    auto lying = std::make_shared<OnGround>();
    fighter->state = lying;
    fighter->hitFreezeTimer = Fix();
    const struct {
        bool shaking;
        int32_t timer;
        Fix speedX;
        // Timer plus one goes through the same four-step pattern: timers 0 to 3 give 1, 2, 1 and 0
        // steps. The sign is opposite to the speed, whose size does not matter, as the smallest
        // negative value, Fix(-1), shows. Without speed there is no direction and no shake.
        float steps;
    } slides[] = {
        {true, 0, Fix::from_int(1), -1}, {true, 1, Fix::from_int(1), -2}, {true, 2, Fix::from_int(1), -1},
        {true, 3, Fix::from_int(1), 0},  {true, 1, Fix(-1), 2},           {true, 1, Fix(), 0},
        {false, 1, Fix::from_int(1), 0},
    };
    for (const auto& slide : slides) {
        lying->isShaking = slide.shaking;
        lying->timer = slide.timer;
        fighter->speed.x = slide.speedX;
        EXPECT_FLOAT_EQ(character_drawing::shake_offset(*fighter, 0.5f), slide.steps * 0.5f)
            << "timer " << slide.timer << ", speed " << slide.speedX.raw << (slide.shaking ? "" : ", no flag");
    }
    lying->isShaking = true;
    // The last slide left timer 1 and speed 1, so the flag's rule gives -2 x 0.5 = -1. The hit
    // stop set here is not added on top.
    fighter->hitFreezeTimer = Fix::from_int(2);
    EXPECT_FLOAT_EQ(character_drawing::shake_offset(*fighter, 0.5f), -1.0f) << "the flag's rule over the hit stop's";
    fighter->speed.x = Fix();

    fighter->state = std::make_shared<AirHit>();
    fighter->sprite->flipX = false;
    fighter->hitFreezeTimer = Fix();
    // The position at rest, measured by a draw, is the base for the two checks that follow; the
    // fixture places the sprite off the origin.
    const float still = drawn_x();
    fighter->hitFreezeTimer = Fix::from_int(2);
    EXPECT_NEAR(drawn_x(), still - 0.2f, 1e-6f);
    // The hit stop of 2 is still set, and the table above shows that a standing fighter does not
    // shake with it. The shift therefore comes from the super armour.
    fighter->state = std::make_shared<StandWalk>();
    fighter->superArmorTimer = 5;  // super armour shakes outside a hit reaction
    EXPECT_NEAR(drawn_x(), still - 0.2f, 1e-6f);
}

TEST_F(CharacterDrawing, SpawnProtectionFadesTheFighterInAndHidesItAboveTheDuration)
{
    // Default durations: 90 frames, 180 for a boss.
    fighter->spawnStaticInvincibleTimer = 45;
    // Halfway through the 90 frames: (1 - 45 / 90) x 0.66 = 0.33. The same value must reach the
    // shader as GlitchFade, checked just below.
    EXPECT_FLOAT_EQ(character_drawing::opacity(*fighter, *root.gameplay).value(), 0.33f);
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    EXPECT_FLOAT_EQ(draws_of("shader/rimlight").at(0).single("GlitchFade"), 0.33f);

    fighter->spawnStaticInvincibleTimer = 91;
    // One frame above the duration the result is empty rather than 0, and draw then leaves out the
    // fighter in these three passes.
    EXPECT_FALSE(character_drawing::opacity(*fighter, *root.gameplay).has_value());
    backend->draws.clear();
    for (RenderStyleEnum style : {RenderStyleEnum::shadow, RenderStyleEnum::lit, RenderStyleEnum::isReflect})
        character_drawing::draw(*fighter, style, false);
    EXPECT_TRUE(backend->draws.empty());  // no shadow, sprite or weapon

    // The timer stays at 91: above a normal fighter's 90 it hides, but within a boss's 180 it
    // gives a faint fighter.
    data->isBoss = true;
    EXPECT_FLOAT_EQ(character_drawing::opacity(*fighter, *root.gameplay).value(), (1 - 91.0f / 180.0f) * 0.66f);
    fighter->spawnStaticInvincibleTimer = 0;
    // The 0.66 applies while the protection runs. At 0 the opacity is a full 1, so it jumps at the
    // end instead of rising smoothly.
    EXPECT_FLOAT_EQ(character_drawing::opacity(*fighter, *root.gameplay).value(), 1.0f);
}

TEST_F(CharacterDrawing, TheShadowBlobFollowsTheGraphicsConfiguration)
{
    // Half width from the definition (scale x 2), half depth from the tuning.
    const float halfWidth = static_cast<float>(fighter->MainHurtBoxHalfWidth());
    const float halfDepth = static_cast<float>(fighter->HurtBoxHalfDepth());
    character_drawing::Blob blob = character_drawing::shadow_blob(*fighter, *root.graphics);
    // Half width times the scale of 2, times 2 for the full width, times a size factor of 1. The
    // depth below uses the scale of 1 and a factor of 0.8.
    EXPECT_FLOAT_EQ(blob.width, halfWidth * 2 * 2 * 1.0f);
    EXPECT_FLOAT_EQ(blob.depth, halfDepth * 1 * 2 * 0.8f);
    EXPECT_FLOAT_EQ(blob.opacity, 0.2f);  // shadowOpacityBase on the ground

    fighter->sprite->position.y = Fix::from_int(1);  // 100 px up: shrunk and darker
    blob = character_drawing::shadow_blob(*fighter, *root.graphics);
    // One unit of height takes a tenth off the size and adds 0.25 to the opacity, 0.2 + 0.25 =
    // 0.45. At 20 units the same steps would give a size of -1 and an opacity of 5.2, hence the
    // clamps to 0 and 1.
    EXPECT_FLOAT_EQ(blob.width, halfWidth * 2 * 2 * 0.9f);
    EXPECT_FLOAT_EQ(blob.opacity, 0.45f);
    fighter->sprite->position.y = Fix::from_int(20);  // clamped
    blob = character_drawing::shadow_blob(*fighter, *root.graphics);
    EXPECT_FLOAT_EQ(blob.width, 0);
    EXPECT_FLOAT_EQ(blob.opacity, 1.0f);
    fighter->sprite->position.y = Fix();

    Configuration settings;
    settings.gfx->shadowQuality = Configuration::EffectQualityEnum::off;
    const std::shared_ptr<Configuration> previous = program::config;
    // The pointer shares ownership with an empty one, so it refers to the local settings without
    // owning or deleting them. The previous configuration must be back before settings goes out of
    // scope.
    program::config = std::shared_ptr<Configuration>(std::shared_ptr<void>(), &settings);
    // With shadow quality off the blob is fully opaque even on the ground, where it is 0.2
    // otherwise.
    EXPECT_FLOAT_EQ(character_drawing::shadow_blob(*fighter, *root.graphics).opacity, 1.0f);
    program::config = previous;

    make_spectator();
    EXPECT_FLOAT_EQ(character_drawing::shadow_blob(*fighter, *root.graphics).opacity, 0.2f * 0.1f);

    // Drawn in the shadow pass only, on the ground, in the decor's shadow colour times its opacity.
    backend->draws.clear();
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    EXPECT_TRUE(draws_of("shader/simpleeffect").empty());
    character_drawing::draw(*fighter, RenderStyleEnum::shadow, false);
    const std::vector<DrawSnapshot> blobs = draws_of("shader/simpleeffect");
    ASSERT_EQ(blobs.size(), 1u);
    const fna::Vector4 color = blobs[0].vector4("Color");
    // 0.2 x 0.1 = 0.02, with a tolerance of one step of an 8-bit colour channel.
    EXPECT_NEAR(color.W, 0.02f, 1.0f / 255);
}

TEST_F(CharacterDrawing, TheShadowBlobIsAlphaBlendedWhereTheShadowPassCastsShapesByTheMinimum)
{
    // The second fighter's blob comes after the first one's body was cast in the minimum blend,
    // which would darken the blob's transparent corners to black.
    character_drawing::draw(*fighter, RenderStyleEnum::shadow, false);
    character_drawing::draw(*fighter, RenderStyleEnum::shadow, false);
    const std::vector<DrawSnapshot> casts = draws_of("shader/shadowsimple");
    ASSERT_FALSE(casts.empty());
    // Confirms the condition the test depends on: the body was cast in the minimum blend, so the
    // second blob is drawn after that state was in use. States are compared by address, since they
    // are shared objects.
    EXPECT_EQ(casts.back().state.blendState, global_content::minimumBlendState().get());
    const std::vector<DrawSnapshot> blobs = draws_of("shader/simpleeffect");
    ASSERT_EQ(blobs.size(), 2u);
    for (const DrawSnapshot& blob : blobs) EXPECT_EQ(blob.state.blendState, fna::BlendState::AlphaBlend().get());
}

TEST_F(CharacterDrawing, ASpectatorIsDrawnAtATenthOfItsColour)
{
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    EXPECT_EQ(draws_of("shader/rimlight").at(0).vector4("SprCol"), (fna::Vector4{1, 1, 1, 1}));
    make_spectator();
    backend->draws.clear();
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    const fna::Vector4 faint = draws_of("shader/rimlight").at(0).vector4("SprCol");
    EXPECT_NEAR(faint.X, 0.1f, 1.0f / 255);
    // Alpha is reduced together with the colour. A check of the colour alone would pass for a
    // figure that is dark but still opaque.
    EXPECT_NEAR(faint.W, 0.1f, 1.0f / 255);
}

TEST_F(CharacterDrawing, ADrawChangesNoSimulatedField)
{
    // The next lines switch on several effects that move or fade the picture at once: shaking,
    // spawn fade, height, a lowered shadow and a held weapon. A draw that wrote an offset back
    // into the fighter would change the hash.
    fighter->state = std::make_shared<StandHit>();
    fighter->hitFreezeTimer = Fix::from_int(3);
    fighter->spawnStaticInvincibleTimer = 30;
    fighter->sprite->position.y = Fix::from_int(2);
    root.graphics->shadowOffsetWithHeightFactor = 0.5f;  // the shadow drawn lower, the sprite left where it is
    auto held = std::make_shared<PickupInstance>();
    held->dataRef.set_Path(String("fighter/blob"));
    held->animationId = 0;
    fighter->heldPickup = held;
    const uint64_t before = record_hash(box(fighter));
    for (RenderStyleEnum style : {RenderStyleEnum::shadow, RenderStyleEnum::lit, RenderStyleEnum::isReflect,
                                  RenderStyleEnum::normal})
        for (bool flag : {false, true}) character_drawing::draw(*fighter, style, flag);
    // Without this check the equal hashes would also hold if nothing had been drawn.
    EXPECT_FALSE(backend->draws.empty());
    EXPECT_EQ(record_hash(box(fighter)), before);
}

TEST_F(CharacterDrawing, VerticalOffsetKeyframesRaiseTheSpriteLinearlyBetweenThem)
{
    EXPECT_FLOAT_EQ(character_drawing::vertical_offset(*fighter), 0) << "no keyframes";
    const float ground = drawn_y();
    // Authored out of order: the frames decide, not the order of the entries.
    auto keys = Dictionary<int32_t, float>::make();
    keys.Add(6, 1.0f);
    keys.Add(2, 0.2f);
    data->VerticalOffsetKeyframes.Add(AnimationEnum::Stand, keys);
    struct Case {
        float frame;
        float offset;
    };
    // Between frame 2 at 0.2 and frame 6 at 1.0 the offset grows in a straight line: frame 3 gives
    // 0.2 + 0.8 x 1/4 = 0.4, frame 4.5 gives 0.2 + 0.8 x 2.5/4 = 0.7. Before the first key and
    // after the last one the nearest value holds.
    for (const Case c : {Case{0, 0.2f}, Case{2, 0.2f}, Case{3, 0.4f}, Case{4.5f, 0.7f}, Case{6, 1.0f}, Case{8, 1.0f}}) {
        fighter->sprite->frame = Fix::from_float(c.frame);
        EXPECT_NEAR(character_drawing::vertical_offset(*fighter), c.offset, 1e-5f) << "frame " << c.frame;
    }
    fighter->sprite->frame = Fix::from_int(3);
    // Compared with the height measured before the keyframes were added, so the offset is shown to
    // reach the world matrix and to raise the sprite.
    EXPECT_NEAR(drawn_y(), ground + 0.4f, 1e-5f);

    // Keyframes of another animation leave this one where it is.
    data->VerticalOffsetKeyframes.Clear();
    data->VerticalOffsetKeyframes.Add(AnimationEnum::Walk, keys);
    EXPECT_FLOAT_EQ(character_drawing::vertical_offset(*fighter), 0);
}

TEST_F(CharacterDrawing, ASurvivalLevelGlitchesItsFightersAndFadesADisappearingPlayerOut)
{
    using Look = character_drawing::SurvivalLook;
    // The fade takes 30 frames: at timer 12 it leaves 1 - 12 / 30 = 0.6. At 31, checked further
    // down, the sum is below zero and comes out as 0.
    auto disappearing = std::make_shared<Disapear>();
    disappearing->timer = 12;
    struct Case {
        const char* what;
        Look look;
        bool player;
        std::shared_ptr<CharacterState> state;
        float opacity;
    };
    const auto walking = std::make_shared<StandWalk>();
    // A look holds whether the level is survival, the glitch frames left, and a transition value
    // where -1 means none. With the glitch running, 15 frames give 15 / 30 x 0.66 - 0.25 = 0.08.
    // With none left but a transition set, the sum is -0.25 and is held at 0; with neither, the
    // fighter stays at 1.
    const Case cases[] = {
        {"outside survival the glitch shows nothing", {false, 15, 0.5f}, true, walking, 1.0f},
        {"half the glitch left", {true, 15, -1}, false, walking, 15 / 30.0f * 0.66f - 0.25f},
        {"the glitch's start", {true, 30, -1}, false, walking, 0.41f},
        {"a transition without glitch frames: below nothing", {true, 0, 0.5f}, false, walking, 0},
        {"neither", {true, 0, -1}, false, walking, 1.0f},
        {"a player disappearing", {true, 0, -1}, true, disappearing, 0.6f},
        {"an enemy disappearing blinks as ever", {true, 0, -1}, false, disappearing, 1.0f},
        {"outside survival a player blinks as ever", {false, 0, -1}, true, disappearing, 1.0f},
    };
    for (const Case& c : cases) {
        fighter->playerId = c.player ? 0 : -1;
        fighter->state = c.state;
        EXPECT_FLOAT_EQ(character_drawing::opacity(*fighter, *root.gameplay, c.look).value(), c.opacity) << c.what;
        // The value 0.6 occurs in the row of the disappearing player and nowhere else in the
        // table, so it serves as the mark for the one case that must not blink.
        EXPECT_EQ(character_drawing::drawn_without_blinking(*fighter, c.look), c.opacity == 0.6f) << c.what;
    }
    disappearing->timer = 31;  // its last frame
    fighter->playerId = 0;
    fighter->state = disappearing;
    EXPECT_FLOAT_EQ(character_drawing::opacity(*fighter, *root.gameplay, Look{true, 0, -1}).value(), 0);

    // Drawn on a frame where blinking hides: a fading player shows, its blinking kept.
    disappearing->timer = 12;
    fighter->sprite->isBlinking = true;
    // Blinking goes by the view's draw counter, and this count is one that hides the sprite. The
    // first draw has to prove that, or the second would show nothing about the fade.
    view->drawCount = 4;
    backend->draws.clear();
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    EXPECT_TRUE(draws_of("shader/rimlight").empty()) << "outside survival it blinks";
    // The reader is a global hook. It is put back right after the draw, before the checks, so a
    // failed assertion cannot leave the test's reader installed.
    const auto previousReader = game::survivalRunReader;
    game::survivalRunReader = SurvivalTestMode::read_run;
    online::GlobalState()->gameMode = std::make_shared<SurvivalTestMode>();
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    game::survivalRunReader = previousReader;
    // The list was not cleared since the blinking draw, which left no entry, so the one found here
    // comes from the survival draw.
    ASSERT_EQ(draws_of("shader/rimlight").size(), 1u);
    EXPECT_FLOAT_EQ(draws_of("shader/rimlight")[0].single("GlitchFade"), 0.6f);
    // The draw has to show the fighter without switching off its blinking, which belongs to the
    // simulated state.
    EXPECT_TRUE(fighter->sprite->isBlinking);
}

TEST_F(CharacterDrawing, TheFighterIsTheActingCharacterWhileItsLayersDrawItsWeaponAndStamina)
{
    // The sprite links are global. They are saved here and put back at the end, and the acting
    // character links are reset to null there.
    const SpriteLinks previousSprites = sprite_links::get();
    sprite_links::install(render_sprite_links());
    install_acting_character_links(render_acting_character_links());
    // The body draws the weapon in between its layers: before the flagged one.
    auto body = one_layer_sprite("sprites/body", 4);
    body->interleaveWeaponDummyDrawing = true;
    for (auto& frame : body->animationArray[0]->runtimeFrameArray)
        frame.drawingCommandArray[0].useSpriteSortedWeaponRendering = true;
    // Replaces the body under the path the fighter's sprite already uses, so the sprite itself
    // need not be set again.
    install("fighter/sprite", body);
    auto held = std::make_shared<PickupInstance>();
    held->dataRef.set_Path(String("fighter/blob"));
    held->animationId = 0;
    held->position = FixVec3(Fix::from_float(0.3f), Fix(), Fix());
    fighter->heldPickup = held;

    backend->draws.clear();
    character_drawing::draw(*fighter, RenderStyleEnum::lit, false);
    std::vector<std::string> shaders;
    for (const DrawSnapshot& draw : backend->draws) shaders.push_back(draw.effect);
    // The body's one layer carries the flag, so the weapon's simpleeffect draw must come before
    // the body's rimlight draw.
    EXPECT_EQ(shaders, (std::vector<std::string>{"shader/simpleeffect", "shader/rimlight"}));
    EXPECT_EQ(game::character, nullptr) << "the acting character is given back";

    // The stamina ratio of the acting character, over its definition's maximum.
    CharacterActingLinks links;
    // Starts at a value no real ratio has, so the later checks cannot pass on a variable that was
    // left untouched.
    float ratio = -1;
    EXPECT_FALSE(links.stamina_ratio(ratio)) << "no acting character";
    game::character = fighter;
    data->maxStamina = Fix::from_int(80);
    fighter->stamina = Fix::from_int(20);
    // 20 of 80 is 0.25. With a maximum of 0 the call still succeeds and reports 0, so the result
    // tells a missing character apart from a character without stamina.
    ASSERT_TRUE(links.stamina_ratio(ratio));
    EXPECT_FLOAT_EQ(ratio, 0.25f);
    data->maxStamina = Fix();
    ASSERT_TRUE(links.stamina_ratio(ratio));
    EXPECT_FLOAT_EQ(ratio, 0) << "no maximum: no division";
    // Clears the global that this test set itself, so that no later draw finds this fighter as the
    // acting character.
    game::character = nullptr;

    install_acting_character_links(nullptr);
    sprite_links::install(previousSprites);
}

}  // namespace
