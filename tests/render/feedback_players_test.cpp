// Feedback players: what each way of playing a feedback applies, in silent
// mode, in the menus and in a drawn game; read back from the sound engine's
// recording, the rumble mixer's queue, the sprites and the view's pools.
#include "render/feedback_players.h"

#include "gameplay/characters/character.h"
#include "gameplay/com_from_feedbacks.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "platform/online/global_state.h"
#include "persistence/asset_ref_report.h"
#include "platform/rumble.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/alloc_counter.h"
#include "support/log_capture.h"
#include "support/presentation_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Wwise::recording::PostedCall;

// One call to the quake handler. Calls are kept in order, so a test can check both how many quakes
// a feedback caused and their arguments after the player has returned.
struct Quake {
    Fix amount;
    bool onDestroyables = false;
};

// Each test gets one feedback that carries every part, two fighters and a crate. The sound
// recording and the rumble queue outlive a test, so SetUp notes where each stands and posted() and
// rumbles() read only what came after. State set through globals has to be undone in TearDown.
class FeedbackPlayers : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        // Initialised by whichever test comes first and then left running, so later tests find the
        // calls of earlier ones still in the recording.
        if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
        firstCall = Wwise::recording::posted_call_count();
        // An index into the queue, not a copy of it: rumbles() starts here, which holds as long as
        // nothing shortens the queue during the test.
        firstRumble = rumble::rumble_list().Count();
        // Maps each player to the pad of the same number, so the pads that rumbles() returns can
        // be read as player ids.
        rumble::padOfLocalPlayerHandler = [](int32_t player) { return player; };
        // The lambda captures this fixture, which lives for one test only. TearDown must clear it,
        // or a later quake would write into a destroyed object.
        com_from_feedbacks::levelQuakeHandler = [this](LevelState&, Fix amount, bool onDestroyables) {
            quakes.push_back({amount, onDestroyables});
        };
        // Gameplay mode is what makes a missing view mean silence; the menu test switches this
        // same object to menu and expects sound.
        global->sessionMode = online::SessionModeEnum::gameplay;
        online::set_GlobalState(global);

        game::state = std::make_shared<GameState>();
        // Quakes reach the handler only while this is set, so the tests that count quakes depend
        // on it.
        game::isUpdating = true;  // feedbacks played by the simulation's step
        // The level has to exist before the fighters, because character() adds each one to its
        // character list.
        level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        // The depths differ on purpose, z 1 for hero and z 3 for thug, so that a test can tell
        // which fighter a particle was placed by.
        hero = character(7, 0, 1.0f);
        thug = character(8, -1, 3.0f);
        // Carries a player id without being a character, which lets a test show that the id alone
        // earns it no rumble. It is in no level list and is only passed to the players directly.
        crate = std::make_shared<DestroyableObjectInstance>();
        crate->uid = 9;
        crate->playerId = 2;
        crate->sprite = std::make_shared<AnimatedSprite>();

        feedback = make_feedback("Feedbacks/FxHitTest");
    }

    void TearDown() override
    {
        // Drops the global reference only; the level stays alive through the fixture's own pointer
        // until the fixture goes.
        game::state = nullptr;
        game::isUpdating = false;
        online::set_GlobalState(nullptr);
        com_from_feedbacks::levelQuakeHandler = nullptr;
        // This handler is replaced by one answering -1 for every player instead of being emptied,
        // so it can still be called after the test.
        rumble::padOfLocalPlayerHandler = [](int32_t) { return -1; };
        // The cache is global too. The path must match the one given to make_feedback in SetUp, or
        // the record would stay cached for later tests.
        asset_cache::remove_asset_object(String("Feedbacks/FxHitTest"), type_of<FeedbackData>());
        PresentationTest::TearDown();
    }

    // Needs level to be set. A playerId of -1 stands for a fighter that no player controls.
    std::shared_ptr<Character> character(uint32_t uid, int32_t playerId, float z)
    {
        auto c = std::make_shared<Character>();
        c->uid = uid;
        c->playerId = playerId;
        c->sprite = std::make_shared<AnimatedSprite>();
        // Only the depth is set, since the expected particle depths are derived from it: 0.01 in
        // front of or behind a fighter's z.
        c->sprite->position.z = Fix::from_float(z);
        level->characterList.Add(c);
        return c;
    }

    // The intensity serves as a label: it shows up unchanged in the queue and tells which of a
    // feedback's rumbles was played.
    static std::shared_ptr<ControllerRumbleData> rumble_of(float intensity)
    {
        auto data = std::make_shared<ControllerRumbleData>();
        data->defaultRumble->fatIntensity = intensity;
        data->defaultRumble->fatDuration = 10;
        data->defaultRumble->thinDuration = 10;
        return data;
    }

    // Everything a feedback can carry, each part told apart.
    AssetRef_s<FeedbackData> make_feedback(const char* path)
    {
        data = std::make_shared<FeedbackData>();
        data->soundCueData = String("Hit");
        // 0.1 marks the source's rumble, 0.2 the receiver's and 0.3 the global one. Giving two of
        // them the same value would make the expected lists ambiguous.
        data->rumbleDataRef = rumble_of(0.1f);
        data->receiverRumbleDataRef = rumble_of(0.2f);
        data->globalRumbleDataRef = rumble_of(0.3f);
        data->particleDataRef = particle_sprite("fx/front");
        data->backParticleDataRef = particle_sprite("fx/back");
        data->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
        data->receiverSpriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
        auto screen = std::make_shared<FullScreenEffectData>();
        screen->duration = 0.5f;
        // The quake tests compare with exactly this amount and with the false flag below, so
        // changing either means changing them as well.
        screen->quakeAmount = Fix::from_int(2);
        screen->quakeOnDestroyables = false;
        data->fullScreenEffectDataRef = screen;
        data->particleEmitter = std::make_shared<ParticleEmitterData>();
        // A burst of three, so the emitter's particles can be counted in the decor pool apart from
        // the front and back ones in the feedback pool.
        data->particleEmitter->emitter.amount = 3;
        data->particleEmitter->particle.sprite = particle_sprite("fx/burst");
        // Clears whatever is cached under the path first, so the record added next is the one
        // found there.
        asset_cache::remove_asset_object(String(path), type_of<FeedbackData>());
        asset_cache::add_asset_object(String(path), type_of<FeedbackData>(), box(data));
        // The reference is built from the path alone, so the cache entry above must be in place
        // before anything plays it.
        return AssetRef_s<FeedbackData>(String(path));
    }

    // Everything recorded since SetUp. A test that plays twice and wants just the second part
    // takes its own count first and reads from there.
    std::vector<PostedCall> posted() const { return Wwise::recording::posted_calls_since(firstCall); }
    // A sound on a fighter: its sound object's switches set, then the event on it.
    static std::vector<PostedCall> on_fighter(const char* event, uint64_t uid, const char* player)
    {
        using K = PostedCall::Kind;
        // The lists are compared whole, so the order of the switches matters as much as their
        // values. The player switch is "True" for hero and "Other" for thug.
        return {{K::switch_, "Player", player, uid},
                {K::switch_, "object_type", "character", uid},
                {K::switch_, "Weapon", "none", uid},
                {K::switch_, "SourceWeapon", "none", uid},
                {K::event, event, "", uid}};
    }

    // (pad, intensity of the fat motor) of each rumble queued by the test.
    std::vector<std::pair<int32_t, float>> rumbles() const
    {
        std::vector<std::pair<int32_t, float>> queued;
        const auto& list = rumble::rumble_list();
        // A rumble drives two motors and rumble_of gives both a duration. Keeping rotor 0 alone
        // yields one pair for each rumble instead of two.
        for (int32_t i = firstRumble; i < list.Count(); ++i)
            if (list.Array()[i].rotor == 0) queued.push_back({list.Array()[i].controllerId, list.Array()[i].intensity});
        return queued;
    }

    std::shared_ptr<MetaGameGlobalState> global = std::make_shared<MetaGameGlobalState>();
    std::shared_ptr<LevelState> level;
    std::shared_ptr<Character> hero;  // player 0
    std::shared_ptr<Character> thug;  // no player's
    std::shared_ptr<DestroyableObjectInstance> crate;
    std::shared_ptr<FeedbackData> data;
    AssetRef_s<FeedbackData> feedback;
    std::vector<Quake> quakes;
    // Position in the sound recording at the start of the test; posted() begins there.
    uint64_t firstCall = 0;
    int32_t firstRumble = 0;
};

TEST_F(FeedbackPlayers, SilentModeAppliesTheQuakeAndTheSpriteEffectsAndNothingElse)
{
    // The view is only taken out as the current one. The fixture still holds it, so its pools can
    // be read below to show that nothing was added.
    com::set_current_view(nullptr);
    ASSERT_TRUE(feedback_data::SilentMode());
    feedback_data::play_for_hit(feedback, thug.get(), hero.get(), {1, 1, 0}, 1, 10, 0, String());
    feedback_data::play_at_position(feedback, {1, 1, 0}, 1, 0, true);
    feedback_data::play_globally(feedback, 0);
    feedback_data::play_on_physical_object(feedback, crate.get(), 0, String());
    // One quake from each of the four plays. The sprite effects come from two of them: the hit
    // marks hero and thug, the object play marks the crate, and the other two have no sprite to
    // mark.
    ASSERT_EQ(quakes.size(), 4u);
    EXPECT_EQ(quakes[0].amount, Fix::from_int(2));
    EXPECT_FALSE(quakes[0].onDestroyables);
    EXPECT_EQ(hero->sprite->effectList.Count(), 1);
    EXPECT_EQ(thug->sprite->effectList.Count(), 1);
    EXPECT_EQ(crate->sprite->effectList.Count(), 1);
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(rumbles().empty());
    EXPECT_EQ(live_count(view->feedbackParticlesManager) + live_count(view->decorParticlesManager), 0);
    EXPECT_EQ(view->effectList.Count(), 0);
}

TEST_F(FeedbackPlayers, AQuietStepIsSilentWithAViewInstalledToo)
{
    // A copy stepped on another thread must not post into the view or the sound engine.
    game::isQuietMode = true;
    // The view is still installed here, so the quiet flag alone must bring about the silence.
    ASSERT_TRUE(feedback_data::SilentMode());
    feedback_data::play_for_hit(feedback, thug.get(), hero.get(), {1, 1, 0}, 1, 10, 0, String());
    feedback_data::play_on_physical_object(feedback, hero.get(), 0, String());
    // An empty reference with an override sound would normally still post that sound, as the
    // crate's "Creak" does in a later test; a quiet step has to hold it back too.
    AssetRef_s<FeedbackData> none;
    feedback_data::play_on_physical_object(none, thug.get(), 0, String("Shout"));
    // TearDown does not reset this global flag, so the test has to do it.
    game::isQuietMode = false;
    // One effect as the source of the hit and one from the play on hero himself.
    EXPECT_EQ(hero->sprite->effectList.Count(), 2);  // the simulated part still applies
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(rumbles().empty());
    EXPECT_EQ(live_count(view->feedbackParticlesManager), 0);
    EXPECT_EQ(view->effectList.Count(), 0);
}

TEST_F(FeedbackPlayers, InTheMenusWithoutAViewAGlobalFeedbackStillSoundsAndRumbles)
{
    com::set_current_view(nullptr);
    // In gameplay mode the missing view would silence the feedback; menu mode lifts that.
    global->sessionMode = online::SessionModeEnum::menu;
    EXPECT_FALSE(feedback_data::SilentMode());
    feedback_data::play_globally(feedback, 0);
    // A global sound belongs to no fighter, so it goes to the global sound object without any
    // switches before it.
    EXPECT_EQ(posted(), (std::vector<PostedCall>{{PostedCall::Kind::event, "Hit", "", Wwise::globalGameObjectId}}));
    EXPECT_EQ(rumbles(), (std::vector<std::pair<int32_t, float>>{{0, 0.3f}, {1, 0.3f}, {2, 0.3f}, {3, 0.3f}}));
}

TEST_F(FeedbackPlayers, AHitPlaysEveryPartForItsParties)
{
    // The receiver comes first, then the source: thug is hit by hero.
    feedback_data::play_for_hit(feedback, thug.get(), hero.get(), {2, 1, 0.5f}, 1, 10, 0, String(""));
    EXPECT_EQ(quakes.size(), 1u);
    EXPECT_EQ(hero->sprite->effectList.Count(), 1);
    // Both sprites get an effect, and this flag tells the hitter's from the receiver's.
    EXPECT_TRUE(hero->sprite->effectList[0].isSource);
    EXPECT_FALSE(thug->sprite->effectList[0].isSource);
    // An empty override is no override: the sound plays on the receiver.
    EXPECT_EQ(posted(), on_fighter("Hit", 8, "Other"));
    // Front just before the nearer party (z 3), back just behind the farther (z 1).
    ASSERT_EQ(live_count(view->feedbackParticlesManager), 2);
    // Thug's z of 3 plus 0.01; the back particle below gets hero's z of 1 minus 0.01.
    EXPECT_EQ(view->feedbackParticlesManager.at(0).position.z, Fix::from_float(3.01f));
    EXPECT_EQ(view->feedbackParticlesManager.at(1).position.z, Fix::from_float(0.99f));
    EXPECT_TRUE(view->feedbackParticlesManager.at(0).flipX);  // the direction is turned back at the hitter
    EXPECT_EQ(view->effectList.Count(), 1);
    // The thug has no player: only the source and the global rumbles.
    EXPECT_EQ(rumbles(),
              (std::vector<std::pair<int32_t, float>>{{0, 0.1f}, {0, 0.3f}, {1, 0.3f}, {2, 0.3f}, {3, 0.3f}}));
    // The burst at the back particle's depth.
    ASSERT_EQ(live_count(view->decorParticlesManager), 3);
    EXPECT_EQ(view->decorParticlesManager.at(0).position.z, Fix::from_float(0.99f));
}

TEST_F(FeedbackPlayers, AHitAtTheOriginHasNoFrontParticleAndAHitWithoutReceiverUsesTheSource)
{
    feedback_data::play_for_hit(feedback, nullptr, hero.get(), {0, 0, 0}, 1, 10, 0, String("Override"));
    ASSERT_EQ(live_count(view->feedbackParticlesManager), 1);
    // With no receiver hero is the only party, so the back particle sits at his z of 1 minus 0.01.
    EXPECT_EQ(view->feedbackParticlesManager.at(0).position.z, Fix::from_float(0.99f));
    EXPECT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].name, "Override");
    EXPECT_NE(posted()[0].gameObjectId, Wwise::globalGameObjectId);  // a temporary object at the hit

    // A level object that a player id marks, and a character of no player: no rumble for either.
    const int32_t before = static_cast<int32_t>(rumbles().size());
    // Crate is the receiver and thug the source, so neither the 0.2 nor the 0.1 rumble finds a
    // player.
    feedback_data::play_for_hit(feedback, crate.get(), thug.get(), {1, 0, 0}, 1, 10, 0, String());
    EXPECT_EQ(static_cast<int32_t>(rumbles().size()) - before, 4);  // the global ones alone
}

TEST_F(FeedbackPlayers, SpritesAndObjectsPlayTheirOwnParts)
{
    feedback_data::play_on_physical_object(feedback, hero.get(), 0, String());
    EXPECT_EQ(hero->sprite->effectList.Count(), 1);
    EXPECT_EQ(posted(), on_fighter("Hit", 7, "True"));
    EXPECT_EQ(live_count(view->feedbackParticlesManager), 2);
    // Contrast with the hit, where the same emitter put three particles into this pool at once.
    EXPECT_EQ(live_count(view->decorParticlesManager), 0);  // an emitter on a sprite runs with its effect
    // The object's own rumble is queued ahead of the global ones, and hero is player 0, hence pad
    // 0.
    EXPECT_EQ(rumbles().front(), (std::pair<int32_t, float>{0, 0.1f}));

    AssetRef_s<FeedbackData> none;
    const uint64_t before = Wwise::recording::posted_call_count();
    // Without a feedback the override sound still plays. A crate gets just the object_type switch,
    // not the four of a fighter.
    feedback_data::play_on_physical_object(none, crate.get(), 0, String("Creak"));
    EXPECT_EQ(Wwise::recording::posted_calls_since(before),
              (std::vector<PostedCall>{{PostedCall::Kind::switch_, "object_type", "destroyable", 9},
                                       {PostedCall::Kind::event, "Creak", "", 9}}));
}

TEST_F(FeedbackPlayers, ALevelObjectNamesItsKindOnItsSoundObjectAndAThrownWeaponItselfToo)
{
    using K = PostedCall::Kind;
    AssetRef_s<FeedbackData> none;
    auto area = std::make_shared<DamageAreaInstance>();
    auto ball = std::make_shared<BallInstance>();
    auto part = std::make_shared<RobotPartInstance>();
    for (const auto& [object, kind] : std::vector<std::pair<std::shared_ptr<PhysicalObjectBase>, const char*>>{
             {area, "damage_area"}, {ball, "ball"}, {part, "robot_part"}}) {
        // The same uid can serve all three objects, because each round reads only the calls made
        // after its own count.
        object->uid = 40;
        object->sprite = std::make_shared<AnimatedSprite>();
        const uint64_t before = Wwise::recording::posted_call_count();
        feedback_data::play_on_physical_object(none, object.get(), 0, String("Burn"));
        EXPECT_EQ(Wwise::recording::posted_calls_since(before),
                  (std::vector<PostedCall>{{K::switch_, "object_type", kind, 40}, {K::event, "Burn", "", 40}}));
    }
    auto pipe = std::make_shared<PickupInstance>();
    // The Weapon switch is expected to be the last part of this path: "Objects/Pipe" gives "Pipe".
    pipe->pickupDataRef.set_Path("Objects/Pipe");
    auto thrown = std::make_shared<ThrownPickup>();
    thrown->uid = 41;
    // The thrown object's sprite is the pickup itself, and that is where the weapon's name comes
    // from.
    thrown->sprite = pipe;
    const uint64_t before = Wwise::recording::posted_call_count();
    feedback_data::play_on_physical_object(none, thrown.get(), 0, String("Whoosh"));
    EXPECT_EQ(Wwise::recording::posted_calls_since(before),
              (std::vector<PostedCall>{{K::switch_, "Weapon", "Pipe", 41}, {K::switch_, "object_type", "weapon", 41},
                                       {K::event, "Whoosh", "", 41}}));
}

TEST_F(FeedbackPlayers, MissingSpritesAndObjectsAreNamed)
{
    // Caught by hand instead of with EXPECT_THROW, because the parameter name has to be read from
    // the exception. FAIL ends the test if nothing is thrown.
    try {
        feedback_data::play_on_animated_sprite(feedback, nullptr, 0, nullptr, String());
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "sprite");
    }
    try {
        feedback_data::play_on_physical_object(feedback, nullptr, 0, String());
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "physObj");
    }
}

TEST_F(FeedbackPlayers, OutsideAGameStepTheQuakeShakesNothing)
{
    game::isUpdating = false;  // played while drawing: a decor blink's feedback
    feedback_data::play_globally(feedback, 0);
    EXPECT_TRUE(quakes.empty());
}

TEST_F(FeedbackPlayers, AFeedbackWithoutPathPlaysNothingAndDurationTakesTheLongerPart)
{
    // A path of blanks alone counts as no path, so not even the quake is applied.
    AssetRef_s<FeedbackData> blank(String("  "));
    feedback_data::play_for_hit(blank, thug.get(), hero.get(), {1, 1, 0}, 1, 0, 0, String());
    feedback_data::play_globally(blank, 0);
    EXPECT_TRUE(quakes.empty());
    EXPECT_TRUE(posted().empty());

    FeedbackData timed;
    timed.spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
    // The sprite effect's -1 loses to the emitter's 0.5, so the whole feedback lasts 0.5.
    timed.spriteEffectData->duration = -1.0f;
    timed.particleEmitter = std::make_shared<ParticleEmitterData>();
    timed.particleEmitter->emitter.duration = 0.5f;
    EXPECT_EQ(timed.Duration(), 0.5f);
}

// A feedback the data folder lacks (a bonus's effect, say) is skipped by
// every way of playing it, and reported once, however often play reaches it;
// asked again, it costs no allocation (the frame's draws ask once a frame).
TEST_F(FeedbackPlayers, AFeedbackMissingFromTheFolderIsOneDataErrorAndPlaysNothing)
{
    // Must be listening before the first play, since the error is logged only that once.
    LogListenerRecorder log;
    AssetRef_s<FeedbackData> missing(String("Feedbacks/Gameplay/missing_from_the_folder"));
    // Three rounds of five players make fifteen attempts, against the single error expected below.
    for (int32_t round = 0; round < 3; ++round) {
        feedback_data::play_for_hit(missing, thug.get(), hero.get(), {1, 1, 0}, 1, 0, 0, String());
        feedback_data::play_on_physical_object(missing, hero.get(), 1, String());
        feedback_data::play_on_animated_sprite(missing, hero->sprite.get(), 1, nullptr, String());
        feedback_data::play_at_position(missing, {1, 0, 1}, 1, 1, true);
        feedback_data::play_globally(missing, 1);
    }
    EXPECT_TRUE(quakes.empty());
    EXPECT_TRUE(posted().empty());
    std::vector<std::string> errors;
    for (const LoggedCall& call : log.calls())
        if (call.importance == utils::LogImportanceEnum::error) errors.push_back(call.category + ": " + call.message);
    // An assert, not an expectation, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Feedbacks/Gameplay/missing_from_the_folder"), std::string::npos) << errors[0];
    // Counting starts after the error has been reported, so it covers only the repeated lookup,
    // which must return null without allocating.
    const AllocationCounter counter;
    EXPECT_EQ(asset_ref_report::get_or_report(missing), nullptr);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
