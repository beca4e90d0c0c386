// Rules of the fight on the sample stage that follow a fighter through
// frames: a burning body leaves fire where it lands, a fighter hit by its own
// side turns into its replacement mid-reaction, training's switches (dummy
// AI, invincible enemies, spectating) come from the replicated settings, a
// hit tells the target's sound object what struck it, a friend's hit is the
// achievement of the player who dealt it, and a cut-scene spends what a
// player had pressed before it. Each run steps a real game.
#include "core/fix_math.h"
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/damage_instances.h"
#include "persistence/reflection.h"
#include "platform/online/global_state.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/damage_area_data.h"
#include "schema/global_assets_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/level_data.h"
#include "schema/survival/survival_config_data.h"
#include "sound_engine/wwise_native.h"
#include "sound_engine/wwise_recording.h"
#include "support/cached_assets.h"
#include "support/quiet_copy_run.h"
#include "support/recording_game_links.h"
#include "support/sample_stage_game.h"
#include "support/stand_in_game_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

// Player 0 runs the punch chain (the third punch launches) from frame 20.
std::vector<FrameInputs> chain_record(int32_t frames)
{
    // The elements are value-initialised, so a frame that no later line touches holds no pressed
    // button for any player.
    std::vector<FrameInputs> record(static_cast<size_t>(frames));
    // Ten presses, on frames 20, 26 and so on up to 74. Each lasts one frame, so the button is up
    // again before the next. The record must hold at least 75 frames, since nothing here checks
    // the index.
    for (int32_t frame = 20; frame < 80; frame += 6) record[static_cast<size_t>(frame)][0].set(Inputs::attackXBit);
    return record;
}

// One punch at frame 20.
std::vector<FrameInputs> punch_record(int32_t frames)
{
    std::vector<FrameInputs> record(static_cast<size_t>(frames));
    // Needs a record of more than 20 frames; the callers ask for 60 and 120.
    record[20][0].set(Inputs::attackXBit);
    return record;
}

// The player and the fighter set in front of it, facing it.
struct Duel {
    // Both pointers share ownership, so a fighter the level has taken off its list can still be
    // read through its Duel.
    std::shared_ptr<Character> player;
    std::shared_ptr<Character> enemy;
};

// Relies on the list order: the player at index 0 and, in a one-player stage, the first other
// character at index 1. The level must already hold enemyIndex + 1 characters.
Duel face_off(GameState& game, int32_t enemyIndex = 1)
{
    LevelState& level = *game.get_ActiveLevelState();
    Duel duel{level.characterList[0], level.characterList[enemyIndex]};
    EXPECT_TRUE(duel.player->IsPlayer());
    // Two units toward +x, turned to face -x. The player is not turned, so the set-up counts on it
    // already facing +x.
    duel.enemy->init_position(duel.player->Position() + FixVec3(Fix::from_int(2), Fix(), Fix()));
    duel.enemy->change_direction(Fix::from_int(-1));
    return duel;
}

// Returns the first area in list order, or null. The level's list owns the object, so the pointer
// is good only while the area stays listed.
const DamageAreaInstance* first_damage_area(const LevelState& level)
{
    for (const auto& object : level.physicalObjectList)
        if (const auto* area = dynamic_cast<const DamageAreaInstance*>(object.get())) return area;
    return nullptr;
}

// Launches the enemy while it burns, waits for the frame on which a damage area appears, checks
// that area once, then puts the bystander into it and lets the remaining frames do the burning.
TEST(FightRulesKeptSession, ABurningBodyLeavesFireWhereItLandsThatBurnsOthers)
{
    SampleStageGame stage(2, 1);
    // The player's fire bonus: its hits set their target burning.
    auto config = std::make_shared<SurvivalConfigData>();
    auto fire = std::make_shared<SurvivalBonus>();
    fire->buff = SurvivalBuffEnum::fire;
    // This 2 is later multiplied by the area's hit damage of 3, which gives the 6 expected both on
    // the spawned area and as the bystander's loss.
    fire->buffAmount = Fix::from_int(2);
    config->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{fire};
    config->fireBuffDuration = 600;
    auto area = std::make_shared<DamageAreaData>();
    area->spriteRef.set_Path(String(sample_stage::fighterSpritePath));
    area->hit = std::make_shared<CharacterData::Hit>();
    area->hit->damages = Fix::from_int(3);
    std::vector<std::string> areaPaths;
    // The same area goes under each path the config names, so the expected damage does not depend
    // on which of them the landing picks. The paths are kept so that the end of the test can drop
    // them.
    for (const AssetRef_s<DamageAreaData>& ref : config->fireDamageAreaData) {
        areaPaths.push_back(ref.Path().str());
        test_support::put_asset(areaPaths.back(), area);
    }
    test_support::put_asset("SurvivalConfig", config);
    GlobalAssetsData& globals = *stage.root->globals;
    globals.buffOnFire = AssetRef_s<FeedbackData>();
    globals.buffSetOnFire = Array<AssetRef_s<FeedbackData>>::empty();

    const std::shared_ptr<GameState> live = stage.state;
    // Id 0 goes with the one entry put in bonusArray above.
    live->playerStateArray[0].bonusIdArray = Array<int32_t>{0};
    const Duel duel = face_off(*live);
    const std::shared_ptr<Character> bystander = live->get_ActiveLevelState()->characterList[2];
    // Thirty units off keeps the bystander away from the punches, so it cannot lose life before
    // the fire is there.
    bystander->init_position(duel.player->Position() + FixVec3(Fix::from_int(30), Fix(), Fix()));
    constexpr int32_t frames = 300;
    const std::vector<FrameInputs> record = chain_record(frames);
    int32_t landing = -1;
    Fix bystanderLife;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        const DamageAreaInstance* spawned = first_damage_area(*live->get_ActiveLevelState());
        // Everything below runs once, on the first frame with an area. Later frames are still
        // stepped, because the fire needs them to reach the bystander.
        if (landing >= 0 || !spawned) continue;
        landing = frame;
        ASSERT_TRUE(duel.enemy->state_is(CharacterStateKind::OnGround)) << "it came down burning";
        EXPECT_EQ(spawned->X(), duel.enemy->X());
        EXPECT_EQ(spawned->Z(), duel.enemy->Z());
        EXPECT_EQ(spawned->overrideDamages, Fix::from_int(2) * Fix::from_int(3)) << "the burn times the area's hit";
        EXPECT_EQ(spawned->teamId, duel.player->teamId) << "the burner's fire";
        EXPECT_TRUE(spawned->immuneObjectUidList.Contains(duel.enemy->uid)) << "not the body it came from";
        // Landing spends the burn: the multiplier and the timer are both back at zero on the frame
        // the fire appears.
        EXPECT_EQ(duel.enemy->buffFireDamageMultiplier, Fix());
        EXPECT_EQ(duel.enemy->buffFireTimer, 0);
        int32_t clock = 0;
        EXPECT_TRUE(live->endTimeByBuffEffect.TryGetValue(String("fireArea"), clock));
        // The stored value is the frame at which the effect ends, not a length: a landing at
        // framesElapsed 100 would store 220.
        EXPECT_EQ(clock, live->framesElapsed + 120);
        // Someone walking into the fire gets burnt by it.
        bystander->init_position(spawned->Position());
        // Read after the move and before the next step, so the difference taken at the end starts
        // from the life it had on entering the fire.
        bystanderLife = bystander->life;
    }
    ASSERT_GE(landing, 0) << "the launched body landed and left fire";
    // Six over all the remaining frames is a single burn at the overridden damage; the area's own
    // 3, or a second burn, would fail here.
    EXPECT_EQ(bystanderLife - bystander->life, Fix::from_int(6));
    // The cache is reached without going through the stage, so what was put there is removed by
    // hand to keep it from later tests.
    test_support::drop_asset<SurvivalConfigData>("SurvivalConfig");
    for (const std::string& path : areaPaths) test_support::drop_asset<DamageAreaData>(path);
}

// Hands out the cached definition itself, not a copy. Tests below edit its moves in place, and the
// player's punches use those edits too.
std::shared_ptr<CharacterData> fighter_data()
{
    return asset_cache::get<CharacterData>(String(sample_stage::fighterPath));
}

// The character of the active level with that definition, or none.
std::shared_ptr<Character> of_definition(const LevelState& level, const char* path)
{
    // Compares the path the character refers to now, which a test may have changed after the
    // spawn. The first match in list order wins.
    for (const std::shared_ptr<Character>& character : level.characterList)
        if (character->dataRef.Path().view_or_empty() == path) return character;
    return nullptr;
}

TEST(FightRulesKeptSession, AFighterHitByItsOwnSideTurnsIntoItsReplacementMidReaction)
{
    SampleStageGame stage(1, 1);
    RecordingGameLinks links;
    stage.root->globals->masoHit.set_Path(String("Feedbacks/maso"));
    // A fighter that turns into a goon when its own side hits it, and a
    // punch that reaches the puncher's own side.
    auto maso = reflection::deep_clone(fighter_data());
    maso->isMaso = true;
    maso->masoReplaceCharacter.set_Path(String(sample_stage::goonPath));
    test_support::put_asset("Characters/MasoFighter", maso);
    for (const auto& hit : fighter_data()->get_move(String("Punch1"))->hitArray) hit->hitCharactersInTheSameTeam = true;
    const std::shared_ptr<GameState> live = stage.state;
    const Duel duel = face_off(*live);
    // The fighter is already in the level; pointing its reference at the cached clone is what
    // gives it the new rule. Changing its team afterwards makes the player its own side.
    duel.enemy->dataRef.set_Path(String("Characters/MasoFighter"));
    duel.enemy->teamId = duel.player->teamId;

    const std::vector<FrameInputs> record = punch_record(60);
    std::shared_ptr<Character> replacement;
    // Stops on the very frame the goon appears, so both bodies are compared at the same moment of
    // the reaction.
    for (int32_t frame = 0; frame < 60 && !replacement; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], false);
        replacement = of_definition(*live->get_ActiveLevelState(), sample_stage::goonPath);
    }
    ASSERT_TRUE(replacement) << "the punch made the fighter a goon";
    // The old fighter has left the level, and the Duel's pointer is what keeps it readable for the
    // comparisons below.
    EXPECT_FALSE(live->get_ActiveLevelState()->characterList.Contains(duel.enemy));
    EXPECT_TRUE(replacement->state_is(CharacterStateKind::StandHit)) << "it takes the punch the fighter took";
    EXPECT_EQ(replacement->sprite->AnimationName().view_or_empty(), duel.enemy->sprite->AnimationName().view_or_empty());
    // Without this, two bodies both standing idle would satisfy the equality above.
    EXPECT_NE(replacement->sprite->AnimationName().view_or_empty(), "Stand");
    EXPECT_EQ(replacement->hitFreezeTimer, duel.enemy->hitFreezeTimer);
    EXPECT_EQ(replacement->teamId, duel.enemy->teamId);
    EXPECT_EQ(replacement->sprite->flipX, duel.enemy->sprite->flipX);
    const std::vector<std::string>& lines = RecordingGameLinks::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "feedback Feedbacks/maso"), lines.end());
    test_support::drop_asset<CharacterData>("Characters/MasoFighter");
}

// A goon next to player 0 of a free-training game with these settings,
// stepped `frames` frames while the player punches it once.
struct TrainingRun {
    // The greatest distance from the start seen after a frame, as the x and z offsets added
    // together. It is neither the path walked nor the final offset: 1 along x and 2 along z count
    // as 3.
    Fix goonTravel;
    // Starts at the life on spawning and takes the minimum after each frame, so a loss that is
    // later restored still shows.
    Fix goonLowestLife;
    Fix goonMaxLife;
    Fix goonEndLife;
    bool spectator = false;
    FunctionResultEnum enemyLifeCheck = FunctionResultEnum::none;
};

// The callers use difficulty 0 for the dummy and a life multiplier of 250 for the invincible goon;
// 2 and 100 make the ordinary run.
TrainingRun run_free_training(int32_t aiDifficulty, int32_t enemyLifeMultiplier, bool spectatorMode)
{
    SampleStageGame stage(0, 1);
    auto mode = std::make_shared<StandInGameMode>(GameModeEnum::Training);
    mode->isFreeTraining = true;
    stage.global->gameMode = mode;
    // The settings are in place before the goon is spawned and before any frame is stepped, so its
    // whole life runs under them.
    stage.global->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
    stage.global->trainingConfig->aiDifficulty = aiDifficulty;
    stage.global->trainingConfig->enemyLifeMultiplier = enemyLifeMultiplier;
    stage.global->trainingConfig->spectatorMode = spectatorMode;
    const std::shared_ptr<GameState> live = stage.state;
    LevelState& level = *live->get_ActiveLevelState();
    const std::shared_ptr<Character> player = level.characterList[0];
    const std::shared_ptr<Character> goon =
        level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::goonPath)),
                        player->Position() + FixVec3(Fix::from_int(2), Fix(), Fix()), -1, -1, String(), 0, -1,
                        Fix::from_int(-1));
    goon->change_direction(Fix::from_int(-1));
    const FixVec3 start = goon->Position();
    TrainingRun run;
    run.goonMaxLife = goon->get_MaxLife();
    run.goonLowestLife = goon->life;
    const std::vector<FrameInputs> record = punch_record(120);
    for (const FrameInputs& inputs : record) {
        live->advance_one_frame(inputs, true);
        run.goonLowestLife = std::min(run.goonLowestLife, goon->life);
        run.goonTravel = std::max(run.goonTravel, math::abs(goon->X() - start.x) + math::abs(goon->Z() - start.z));
    }
    run.goonEndLife = goon->life;
    run.spectator = player->IsSpectator();
    // Run directly after the last frame, with no character in its context. A factor of 1 sets the
    // limit at full life, so even an unhurt enemy counts as low unless the invincible setting
    // refuses it.
    FunctionData::check_enemy_life low;
    low.oneIsEnough = true;
    low.referenceFactor = Fix::from_int(1);
    FunctionContext_s context;
    low.execute(context);
    run.enemyLifeCheck = context.result;
    return run;
}

TEST(FightRulesKeptSession, TrainingSwitchesComeFromTheReplicatedSettings)
{
    const TrainingRun usual = run_free_training(2, 100, false);
    EXPECT_GT(usual.goonTravel, Fix()) << "its AI walks it";
    EXPECT_FALSE(usual.spectator);
    EXPECT_EQ(usual.enemyLifeCheck, FunctionResultEnum::positive) << "an enemy at or below its whole life";

    const TrainingRun dummy = run_free_training(0, 100, true);
    // Fix(0x8000) is one half, so this bound is a quarter of a unit.
    EXPECT_LT(dummy.goonTravel, Fix(0x4000)) << "a dummy stands where it was put, but for the punch's push";
    EXPECT_TRUE(dummy.spectator);
    EXPECT_LT(dummy.goonLowestLife, dummy.goonMaxLife) << "an ordinary enemy loses life";

    // Difficulty 0 again, so the goon stays within reach of the punch at frame 20.
    const TrainingRun invincible = run_free_training(0, 250, false);
    EXPECT_LT(invincible.goonLowestLife, invincible.goonMaxLife) << "the punch landed";
    // The punch comes at frame 20 of 120, which leaves plenty of frames for the life to be
    // restored before this value is read.
    EXPECT_EQ(invincible.goonEndLife, invincible.goonMaxLife) << "its life comes back at its next frame";
    EXPECT_EQ(invincible.enemyLifeCheck, FunctionResultEnum::negative) << "invincible enemies never get low";
}

TEST(FightRulesKeptSession, AHitTellsTheTargetsSoundObjectWhatStruckItAndWhoDealtIt)
{
    SampleStageGame stage(1, 1);
    RecordingGameLinks links;
    // The engine's state outlives a single test, so it is started only if nothing has done so yet.
    if (!Wwise::recording::is_initialized()) Wwise::native_wwise_init("data");
    struct Played {
        float intensity;
        std::string sound;
    };
    // Static because the callback below captures nothing and can only reach static storage. It is
    // cleared since its contents would survive a repeated run in the same process.
    static std::vector<Played> played;
    played.clear();
    // Takes a copy of the links in force, so replacing playForHit leaves the other links as they
    // were.
    FeedbackLinks feedbacks = feedback_links::get();
    feedbacks.playForHit = [](AssetRef_s<FeedbackData>&, PhysicalObjectBase*, PhysicalObjectBase*, Vec3, float,
                              float intensity, float, const String& sound) {
        played.push_back({intensity, std::string(sound.view_or_empty())});
    };
    feedback_links::install(feedbacks);
    fighter_data()->audioSwitch = String("fighter");
    // Marks each hit of the move, so it does not matter which of them lands.
    for (const auto& hit : fighter_data()->get_move(String("Punch1"))->hitArray) {
        hit->audioSwitch = String("punch_light");
        hit->overrideSoundEvent = String("punch_override");
    }
    const std::shared_ptr<GameState> live = stage.state;
    const Duel duel = face_off(*live);
    const std::vector<FrameInputs> record = punch_record(60);
    for (const FrameInputs& inputs : record) live->advance_one_frame(inputs, false);

    ASSERT_FALSE(played.empty()) << "the punch landed";
    EXPECT_EQ(played[0].intensity, 12.0f) << "the punch's damage";
    EXPECT_EQ(played[0].sound, "punch_override");
    // Both switches are looked up under the target's uid, although the second one names the
    // character that struck.
    EXPECT_EQ(Wwise::recording::switch_value(duel.enemy->uid, "received_hit_type"), "punch_light");
    EXPECT_EQ(Wwise::recording::switch_value(duel.enemy->uid, "character_source_of_hit"), "fighter");

    // A fighter's own sounds go to its own sound object.
    const uint64_t start = Wwise::recording::posted_call_count();
    FunctionData::post_audio_event shout;
    shout.audioEvent = String("shout");
    FunctionContext_s context;
    context.character = duel.enemy.get();
    context.sprite = duel.enemy->sprite.get();
    shout.execute(context);
    bool onItsOwn = false;
    for (const auto& call : Wwise::recording::posted_calls_since(start))
        onItsOwn = onItsOwn || (call.kind == Wwise::recording::PostedCall::Kind::event && call.gameObjectId == duel.enemy->uid);
    EXPECT_TRUE(onItsOwn);
}

TEST(FightRulesKeptSession, AFriendsHitIsTheAchievementOfThePlayerWhoDealtItAlone)
{
    SampleStageGame stage(0, 3);
    RecordingGameLinks links;
    stage.global->friendlyFireEnabled = true;
    // The stage's own tuning, which took the place of the root one: its
    // friendly-fire reach is nil, so a friend a step away is out of it.
    GameplayConfigData& config = *asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath));
    // The friend will stand 1 unit away, inside this reach of 3, while the onlooker at 4 units
    // stays outside it.
    config.friendlyFireMaxDistanceX = Fix::from_int(3);
    config.friendlyFireMaxHalfDepth = Fix::from_int(1);
    const std::shared_ptr<GameState> live = stage.state;
    const LevelState& level = *live->get_ActiveLevelState();
    ASSERT_EQ(level.characterList.Count(), 3);
    const std::shared_ptr<Character> hitter = level.characterList[0];
    const std::shared_ptr<Character> friendHit = level.characterList[1];
    const std::shared_ptr<Character> onlooker = level.characterList[2];
    ASSERT_EQ(hitter->playerId, 0);
    ASSERT_EQ(friendHit->playerId, 1);
    friendHit->init_position(hitter->Position() + FixVec3(Fix::from_int(1), Fix(), Fix()));
    friendHit->change_direction(Fix::from_int(-1));
    onlooker->init_position(hitter->Position() + FixVec3(Fix::from_int(-4), Fix(), Fix()));

    // Player 0 jabs every ten frames until a jab lands on player 1.
    for (int32_t frame = 0; frame < 400 && friendHit->lastHitReceivedSourceUid != hitter->uid; ++frame) {
        FrameInputs inputs{};
        if (frame % 10 == 0) inputs[0].set(Inputs::attackXBit);
        live->advance_one_frame(inputs, false);
    }
    ASSERT_EQ(friendHit->lastHitReceivedSourceUid, hitter->uid) << "player 0's punch landed on player 1";
    // Idle frames after the hit give a late or repeated grant time to be recorded.
    for (int32_t frame = 0; frame < 30; ++frame) live->advance_one_frame(FrameInputs{}, false);
    std::vector<std::string> granted;
    for (const std::string& line : RecordingGameLinks::lines())
        if (line.find("hit_ally") != std::string::npos) granted.push_back(line);
    // Comparing the whole list demands exactly one grant: a second one, or one for player 1 or 2,
    // would fail.
    EXPECT_EQ(granted, std::vector<std::string>{"achievement hit_ally for 0"});
}

TEST(FightRulesKeptSession, ACutSceneSpendsWhatThePlayerPressedBeforeIt)
{
    SampleStageGame stage(0, 1);
    auto cutscene = std::make_shared<GuiCutsceneData>();
    cutscene->cutsceneGlobalDuration = 30;
    auto layout = std::make_shared<GuiContainerData>();
    // The cut-scene is nested in a container, so the command has to find it among the layout's
    // children.
    layout->childArray = Array<std::shared_ptr<GuiNodeData>>{cutscene};
    // Stored under the base node type, and dropped under that same type at the end.
    test_support::put_asset<GuiNodeData>("GUI/cutscene", layout);
    const std::shared_ptr<GameState> live = stage.state;
    const std::shared_ptr<Character> player = live->get_ActiveLevelState()->characterList[0];
    live->advance_one_frame(FrameInputs{}, true);
    // A press the controller holds for the next move.
    player->controller->AttackButton = MoveConditionEnum::pressX;

    FunctionData::launch_cutscene launch;
    launch.cutsceneDataRef.set_Path(String("GUI/cutscene"));
    FunctionContext_s context;
    context.character = player.get();
    launch.execute(context);
    // No frame is stepped after the command, so the timer and the cleared button are both its
    // direct work.
    EXPECT_EQ(live->currentCutsceneTimer, 30);
    EXPECT_EQ(player->controller->AttackButton, MoveConditionEnum::None);
    test_support::drop_asset<GuiNodeData>("GUI/cutscene");
}

}  // namespace
