// The simulation-to-presentation channels: com without and with a view, and
// what the drawing side reads of the running game through com_to_drawing.
#include "render/com.h"
#include "render/com_to_drawing.h"
#include "render/game_view_links_in_view.h"

#include "gameplay/characters/character.h"
#include "gameplay/scripting/command_table.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/spawn_commands.h"
#include "schema/decor/decor_object.h"
#include "schema/function_kind_table.h"
#include "gameplay/game.h"
#include "gameplay/game_view_links.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "schema/game_mode.h"
#include "schema/level_data.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"
#include "support/cached_assets.h"
#include "support/presentation_fixture.h"

#include "support/stand_in_game_mode.h"

#include <gtest/gtest.h>

namespace {

using Event = GameDrawer::UiEvent_s;

// Gives each test a fresh game state holding one level, one character with uid 7 owned by player
// 0, and two player states. The tests use those numbers as literals, so changing them here breaks
// expectations further down. Results are read from the inherited view and from the recorded sound
// calls.
class ComChannels : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        // Nothing in this TearDown stops the sound engine, so a later test in the same process may
        // find it already running.
        if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
        // Taken after initialisation, so sounds posted by starting up or by earlier tests stay out
        // of posted_count.
        firstCall = Wwise::recording::posted_call_count();
        game::state = std::make_shared<GameState>();
        // Two entries make 0 and 1 the valid player indices; the tests use -1, 5 and 9 as
        // out-of-range ones.
        game::state->playerStateArray = Array<PlayerState_s>(2);
        level = std::make_shared<LevelState>();
        game::state->levelStateList.Add(level);
        hero = std::make_shared<Character>();
        hero->uid = 7;
        hero->playerId = 0;
        level->characterList.Add(hero);
    }

    // Clears the process-wide globals that tests set, before the base fixture takes its own part
    // down.
    void TearDown() override
    {
        game::state = nullptr;
        online::set_GlobalState(nullptr);
        // The versus test installs a lambda that captures a local array by reference, so it must
        // not outlive that test.
        com_to_drawing::versusTeamArrayHandler = nullptr;
        PresentationTest::TearDown();
    }

    // The hit count is stored once for the whole game, while the damage is stored per player; this
    // helper always writes player 0's.
    void set_combo(int32_t hits, Fix damages)
    {
        game::state->comboHitCount = hits;
        game::state->playerStateArray[0].comboDamages = damages;
    }

    size_t posted_count() const { return Wwise::recording::posted_calls_since(firstCall).size(); }

    std::shared_ptr<LevelState> level;
    std::shared_ptr<Character> hero;
    uint64_t firstCall = 0;
};

TEST_F(ComChannels, WithoutAViewNothingIsSpawnedPostedOrShown)
{
    // Only com's current view is removed. The fixture's view object still exists, so its event
    // list can be checked for anything that slipped through.
    com::set_current_view(nullptr);
    AssetRef_s<AnimatedSpriteData> sprite = particle_sprite("fx/spark");
    EXPECT_TRUE(com::SilentMode());
    EXPECT_EQ(com::spawn_particle(sprite), nullptr);
    EXPECT_EQ(com::spawn_decor_particle(sprite), nullptr);
    set_combo(5, Fix::from_int(40));
    com::on_combo_break();
    com::on_combo_total_bonus(100, String("Great"), "ComboGreat");
    com::on_score_increased(0, 50, ScoreIncreaseReasonEnum::pickup, -1);
    com::add_affector({});
    EXPECT_EQ(posted_count(), 0u);
    EXPECT_EQ(view->_guiEventList.Count(), 0);
    EXPECT_EQ(com::affectorList().Count(), 0);
    // The label is null here, not merely empty, because no combo total has been recorded.
    EXPECT_TRUE(com::LastComboLabel().is_null());
    EXPECT_EQ(com::LastComboHitCount(), 0);
    // ComboHitCount reads the running game and so still gives 5, whereas the LastCombo values are
    // recorded only when a view is present.
    EXPECT_EQ(com::ComboHitCount(), 5);
}

TEST_F(ComChannels, ScoresOfHitsMakeNoEventPickupsAndCombosDo)
{
    com::on_score_increased(0, 50, ScoreIncreaseReasonEnum::hitEnemy, -1);
    EXPECT_EQ(view->_guiEventList.Count(), 0);
    // The last argument comes back as the event's continueIndic, here 300.
    com::on_score_increased(0, 50, ScoreIncreaseReasonEnum::pickup, 300);
    // A combo bonus makes its event even when the amount is 0.
    com::on_score_increased(0, 0, ScoreIncreaseReasonEnum::comboBonus, 0);
    com::on_score_increased(3, 50, ScoreIncreaseReasonEnum::pickup, -1);  // no such player's character
    ASSERT_EQ(view->_guiEventList.Count(), 2);
    const Event pickup = view->_guiEventList.Array()[0];
    EXPECT_EQ(pickup.eventType, UiEventTypeEnum::pickupScore);
    // The caller passes player id 0, and the event carries the uid of that player's character, 7.
    EXPECT_EQ(pickup.self, 7u);
    EXPECT_EQ(pickup.amount, 50);
    EXPECT_EQ(pickup.continueIndic, 300);
    EXPECT_EQ(view->_guiEventList.Array()[1].eventType, UiEventTypeEnum::comboScore);
}

TEST_F(ComChannels, CombosKeepTheirFiguresAndTheBestDamage)
{
    // The fractional damage checks rounding: 80.6 is reported as 81, where truncation would give
    // 80.
    set_combo(12, Fix::from_float(80.6f));
    com::on_combo_total_bonus(500, String("Great"), "ComboGreat");
    EXPECT_EQ(com::LastComboHitCount(), 12);
    EXPECT_EQ(com::LastComboTotalDamages(), 81);
    EXPECT_EQ(com::BestComboDamages(), 81);
    EXPECT_EQ(com::LastComboLabel(), String("Great"));

    // A weaker second combo separates the two records: the last damage drops to 20 while the best
    // stays at 81.
    set_combo(3, Fix::from_int(20));
    com::on_combo_total_bonus(100, String("Good"), "");
    EXPECT_EQ(com::BestComboDamages(), 81);
    EXPECT_EQ(com::LastComboTotalDamages(), 20);

    // The break event takes its amount from the current hit count, 3. It is the third event, after
    // the two bonus events, hence index 2 below.
    com::on_combo_break();
    ASSERT_EQ(view->_guiEventList.Count(), 3);
    EXPECT_EQ(view->_guiEventList.Array()[0].eventType, UiEventTypeEnum::comboTotalBonus);
    EXPECT_EQ(view->_guiEventList.Array()[0].amount, 500);
    EXPECT_EQ(view->_guiEventList.Array()[2].eventType, UiEventTypeEnum::comboBreak);
    EXPECT_EQ(view->_guiEventList.Array()[2].amount, 3);
    const auto calls = Wwise::recording::posted_calls_since(firstCall);
    ASSERT_EQ(calls.size(), 2u);  // the empty step sound posts nothing
    EXPECT_EQ(calls[0].name, "ComboGreat");
    EXPECT_EQ(calls[1].name, "ComboBreak");
    // The break sound is posted on the global game object, not on a character.
    EXPECT_EQ(calls[1].gameObjectId, Wwise::globalGameObjectId);
}

TEST_F(ComChannels, UidsThatAreNoCharacterGetNeutralValues)
{
    // The crate is a real object of the level with 5 life, so a lookup that accepted any physical
    // object would return 5 instead of 0.
    auto crate = std::make_shared<DestroyableObjectInstance>();
    crate->uid = 9;
    crate->life = Fix::from_int(5);
    level->physicalObjectList.Add(crate);
    // The three cases are uid zero, an object that is not a character, and a uid that nothing in
    // the level has.
    for (uint32_t uid : {0u, 9u, 1234u}) {
        // The neutral maximum is 100 and not 0, while the neutral current life is 0.
        EXPECT_EQ(com_to_drawing::get_character_max_life(uid), 100.0f) << uid;
        EXPECT_EQ(com_to_drawing::get_character_life(uid), 0.0f) << uid;
        EXPECT_EQ(com_to_drawing::get_player_id_from_character_uid(uid), -1) << uid;
        EXPECT_EQ(com_to_drawing::get_character_name(uid), String("")) << uid;
        EXPECT_FALSE(com_to_drawing::character_is_boss(uid)) << uid;
    }
    hero->life = Fix::from_float(42.5f);
    // The override is what the maximum life lookup reports for this character, 150.
    hero->overrideMaxLife = Fix::from_int(150);
    EXPECT_EQ(com_to_drawing::get_character_life(7), 42.5f);
    EXPECT_EQ(com_to_drawing::get_character_max_life(7), 150.0f);
    EXPECT_EQ(com_to_drawing::get_player_id_from_character_uid(7), 0);
    // Star count and banked life take a player index, and one outside the two player states yields
    // zero.
    EXPECT_EQ(com_to_drawing::get_star_count(5), 0);
    EXPECT_EQ(com_to_drawing::get_player_banked_life(-1), 0.0f);
    EXPECT_THROW(com_to_drawing::get_objects_drawables(), NotImplementedException);
}

TEST_F(ComChannels, TheLevelTransitionCursorRunsFromZeroToOne)
{
    const int32_t duration = game::NextLevelTransitionDuration();
    // Outside a transition the cursor is -1, which keeps it distinct from 0, the start of one.
    EXPECT_EQ(com_to_drawing::NextLevelTransitionCursor(), -1.0f);
    // The timer counts down while the cursor goes up: the full duration maps to 0 and a timer of 1
    // already maps to 1.
    game::state->nextLevelTimer = duration;
    EXPECT_EQ(com_to_drawing::NextLevelTransitionCursor(), 0.0f);
    game::state->nextLevelTimer = 1;
    EXPECT_EQ(com_to_drawing::NextLevelTransitionCursor(), 1.0f);
    // The drawing side may ask when no game exists, and both cursors must then answer -1 as well.
    game::state = nullptr;
    EXPECT_EQ(com_to_drawing::NextLevelTransitionCursor(), -1.0f);
    EXPECT_EQ(com_to_drawing::GotoBonusTransitionCursor(), -1.0f);
}

TEST_F(ComChannels, TheVersusWinnerIsAPlayerInATwoPlayerGame)
{
    auto global = std::make_shared<MetaGameGlobalState>();
    online::set_GlobalState(global);
    // The result holds the winning team's number. The checks below show when it is passed on as it
    // is and when it is turned into a player id.
    game::state->versusResult = 1;
    EXPECT_EQ(com_to_drawing::VersusWonPlayerOrTeamId(), -1);  // no versus game
    global->gameMode = std::make_shared<StandInGameMode>(GameModeEnum::Versus);
    Array<int32_t> teams(4);
    teams[0] = 1;
    // Capturing by reference lets the reassignment of teams further down reach the handler without
    // installing it again.
    com_to_drawing::versusTeamArrayHandler = [&] { return teams; };
    online::set_GlobalMode(online::GlobalModeEnum::offline);
    online::initialize();
    // Set a second time after initialize, so the versus mode is in place whatever that call does
    // to the global state.
    online::set_GlobalState(global);
    online::assign_controller_to_new_local_player(0);
    EXPECT_EQ(com_to_drawing::VersusWonPlayerOrTeamId(), 1);  // one player: the team stands
    online::assign_controller_to_new_local_player(1);
    ASSERT_EQ(online::get_player_count(false), 2);
    EXPECT_EQ(com_to_drawing::VersusWonPlayerOrTeamId(), 0);  // player 0 is on team 1
    // Player 0 is now on team 0 and player 1 lies past the end of the array, so no listed player
    // is on team 1 and the answer is 1.
    teams = Array<int32_t>(1);  // a short array is read only as far as it goes
    teams[0] = 0;
    EXPECT_EQ(com_to_drawing::VersusWonPlayerOrTeamId(), 1);
    // TearDown has no step for the online player slots, so they are initialised again here.
    online::initialize();
}

TEST_F(ComChannels, AskingForTheNextLevelPlaysTheLevelsLeavingWhooshOnlyWhereAViewSeesTheStep)
{
    auto data = std::make_shared<LevelData>();
    data->fadeDirectionOverrideOut = Vec2(0, 1);
    // The level data is registered under its path first, so the reference set on the next lines
    // can resolve to it.
    test_support::put_asset("levels/leaving", data);
    level->levelDataRef.set_Path(String("levels/leaving"));
    // Gameplay code reaches the presentation through these links; without them the request below
    // could not make a sound.
    game_view_links::install(render_game_view_links());
    // The quiet pass comes first, so the loop ends with quiet mode off for later tests. The second
    // request also arrives while the timer is already set, and still posts the whoosh.
    for (const bool quiet : {true, false}) {
        GameState::setup_quiet_mode(quiet);
        const uint64_t first = Wwise::recording::posted_call_count();
        game::state->ask_transition_to_next_level();
        std::vector<std::string> events;
        for (const auto& call : Wwise::recording::posted_calls_since(first)) events.push_back(call.name);
        EXPECT_EQ(events, quiet ? std::vector<std::string>{} : std::vector<std::string>{"transition_whoosh"}) << quiet;
        // Checked in both passes: quiet mode silences the sound but does not stop the transition
        // from starting.
        EXPECT_EQ(game::state->nextLevelTimer, game::NextLevelTransitionDuration());
    }
    // TearDown resets neither the links nor the asset, so the test removes both itself.
    game_view_links::install(GameViewLinks{});
    test_support::drop_asset<LevelData>("levels/leaving");
}

TEST_F(ComChannels, AWeaponsThrowAndControlledTurnSoundOnTheWeaponItself)
{
    auto weapon = std::make_shared<WeaponData>();
    // Marks the weapon as one that turns in flight, before any pickup instance is created from it.
    weapon->rotateWhenThrown = true;
    auto bat = std::make_shared<PickupData>();
    bat->weapon = weapon;
    test_support::put_asset("Pickups/SoundBat", bat);
    game_view_links::install(render_game_view_links());
    hero->sprite = std::make_shared<AnimatedSprite>();
    using Wwise::recording::PostedCall;
    // Sounds are posted under the object's uid, so filtering by it leaves out calls made on the
    // hero or on the global object.
    const auto weapon_calls = [](uint64_t first, uint32_t uid) {
        std::vector<PostedCall> calls;
        for (const PostedCall& call : Wwise::recording::posted_calls_since(first))
            if (call.gameObjectId == uid) calls.push_back(call);
        return calls;
    };

    uint64_t first = Wwise::recording::posted_call_count();
    const auto thrown = level->spawn_thrown_pickup(*hero, LevelState::create_pickup(AssetRef_s<PickupData>(String("Pickups/SoundBat"))),
                                                   false, FixVec3(), FixVec3(Fix::One, Fix(), Fix()), true);
    const std::vector<PostedCall> whoosh = weapon_calls(first, thrown->uid);
    // An assertion and not an expectation, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(whoosh.empty());
    // Only the last call is compared, so other calls on the same object may come before the
    // whoosh.
    EXPECT_EQ(whoosh.back(), (PostedCall{PostedCall::Kind::event, "Play_fx_objects_weapon_whoosh", "", thrown->uid}));
    EXPECT_EQ(Wwise::recording::switch_value(thrown->uid, "object_type"), "weapon");
    // The switch value is the last part of the asset path: Pickups/SoundBat gives SoundBat.
    EXPECT_EQ(Wwise::recording::switch_value(thrown->uid, "Weapon"), "SoundBat");

    first = Wwise::recording::posted_call_count();
    const std::shared_ptr<PickupInstance> lying = LevelState::create_pickup(AssetRef_s<PickupData>(String("Pickups/SoundBat")));
    PickupInstance::start_weapon_control(lying, *hero, Fix::One, Fix());
    // The controlled weapon is picked up as the newest entry of the level's object list. The cast
    // gives null if that entry is another kind of object, which the assertion catches.
    const auto controlled = std::dynamic_pointer_cast<ThrownPickup>(level->physicalObjectList[level->physicalObjectList.Count() - 1]);
    ASSERT_TRUE(controlled);
    const std::vector<PostedCall> turn = weapon_calls(first, controlled->uid);
    ASSERT_FALSE(turn.empty());
    EXPECT_EQ(turn.back(), (PostedCall{PostedCall::Kind::event, "Play_fx_combat_mavik_pipeturning", "", controlled->uid}));
    game_view_links::install(GameViewLinks{});
    test_support::drop_asset<PickupData>("Pickups/SoundBat");
}

TEST_F(ComChannels, ScriptedParticlesKeepTheLifeTheirCommandAsksAndABossIsAnnounced)
{
    game_view_links::install(render_game_view_links());
    scripting::install();
    FunctionData::spawn_particle forever;
    forever.animatedSprite = particle_sprite("fx/spark", 1, 10);
    // A duration of -1 becomes the largest 32-bit life, 2147483647, while the 0 of the second
    // command falls back to the animation's own length.
    forever.duration = -1;
    forever.offset = Vec3(1, 0, 0);
    forever.velocity = Vec3(3, 0, 0);
    FunctionData::spawn_particle natural = forever;
    natural.duration = 0;
    AnimatedSprite at;
    at.position = FixVec3(Fix::from_int(10), Fix(), Fix());
    // Facing left mirrors both the offset and the velocity: x becomes 10 - 1 = 9, and a speed of 3
    // becomes -3.
    at.flipX = true;
    // The run order matters: the endless particle is spawned first and is expected as live[0].
    for (FunctionData* command : {static_cast<FunctionData*>(&forever), static_cast<FunctionData*>(&natural)}) {
        FunctionContext_s context(nullptr, &at, nullptr);
        command->execute(context);
    }
    // These pointers refer to entries inside the manager, so nothing may be spawned or updated
    // while they are in use.
    std::vector<const AnimatedParticlesManager::ParticleSprite*> live;
    for (int32_t i = 0; i < view->feedbackParticlesManager.Size(); ++i)
        if (view->feedbackParticlesManager.at(i).IsLive()) live.push_back(&view->feedbackParticlesManager.at(i));
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->life, 2147483647);
    EXPECT_EQ(live[1]->life, 9) << "no duration: the animation's length";
    EXPECT_EQ(live[0]->position, FixVec3(Fix::from_int(9), Fix(), Fix()));
    EXPECT_TRUE(live[0]->flipX);
    EXPECT_EQ(live[0]->velocity.x, -3.0f);

    FunctionData::set_boss_mode boss;
    // The context is left at its defaults, with no sprite, and the boss event must still be made.
    FunctionContext_s byLevel;
    boss.execute(byLevel);
    ASSERT_EQ(view->_guiEventList.Count(), 1);
    EXPECT_EQ(view->_guiEventList.Array()[0].eventType, UiEventTypeEnum::newBoss);

    // A plain decor sprite has no named animations: a blank name freezes it.
    DecorObject::Sprite sprite;
    game_view_links::get().playDecorAnimation(sprite, String(" "), false);
    EXPECT_FALSE(sprite._animationEnabled);
    game_view_links::get().playDecorAnimation(sprite, String("Sway"), false);
    EXPECT_TRUE(sprite._animationEnabled);
    // The tables and links are process-wide and TearDown leaves them alone, so empty ones are put
    // back.
    function_kinds::install(function_kinds::Table{});
    level_links::install(LevelLinks{});
    game_view_links::install(GameViewLinks{});
}

TEST_F(ComChannels, BonusListsCountIdsInOneReusedDictionary)
{
    // The ids 4, 2, 4 must collapse to two entries: id 4 counted twice and id 2 once.
    game::state->playerStateArray[0].bonusIdArray = Array<int32_t>(3);
    game::state->playerStateArray[0].bonusIdArray[0] = 4;
    game::state->playerStateArray[0].bonusIdArray[1] = 2;
    game::state->playerStateArray[0].bonusIdArray[2] = 4;
    const Dictionary<int32_t, int32_t>& first = com_to_drawing::get_bonus_list(0, false);
    EXPECT_EQ(first.Count(), 2);
    EXPECT_EQ(first[4], 2);
    EXPECT_EQ(first[2], 1);
    // Each call refills the same dictionary, so this one wipes the result that first refers to. A
    // caller must finish with one list, or copy it, before asking for the next.
    const Dictionary<int32_t, int32_t>& second = com_to_drawing::get_bonus_list(1, false);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Count(), 0);
    // Player 9 does not exist and gets an empty list.
    EXPECT_EQ(com_to_drawing::get_bonus_list(9, false).Count(), 0);
}

}  // namespace
