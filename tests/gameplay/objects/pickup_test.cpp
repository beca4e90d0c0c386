// Pickups on the ground: falling, bouncing and resting, holes, rolling
// grenades, the proximity trigger, the explosion countdown, taking a pickup,
// the quake hop, the free-training markers and their spawn previews.
#include "../world_stage.h"
#include "gameplay/game_program_links.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/pickup_preview.h"
#include "gameplay/objects/projectile_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/animated_sprite_effect_data.h"
#include "schema/feedback_data.h"
#include "schema/main_root_content.h"
#include "schema/projectile_data.h"
#include "schema/sprite_data.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"
#include "support/recording_game_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace {

// Keeps two pickup assets: food, which has no weapon, and a grenade, whose weapon names a
// countdown of 100 updates and a projectile for the blast. Tests lay instances of them, then step
// these through update_ground_pickups or call one method directly. The instances refer to the
// shared data, so a change made after laying still takes effect.
class Pickups : public WorldStage {
protected:
    void SetUp() override
    {
        WorldStage::SetUp();
        state->random->init(11);
        food = std::make_shared<PickupData>();
        put("pickups/food", food);
        grenade = std::make_shared<PickupData>();
        grenade->weapon = std::make_shared<WeaponData>();
        grenade->weapon->explosionTimerDuration = 100;
        grenade->weapon->explosionProjectile.set_Path("projectiles/blast");
        put("pickups/grenade", grenade);
        put("projectiles/blast", std::make_shared<ProjectileData>());
    }

    // The path must already have been stored with put. The level adds the instance to pickupList,
    // where update_ground_pickups finds it until it explodes or falls out of the world.
    std::shared_ptr<PickupInstance> lay(const char* path, FixVec3 position)
    {
        return level->spawn_pickup(AssetRef_s<PickupData>(String(path)), position, false);
    }

    std::shared_ptr<PickupData> food;
    std::shared_ptr<PickupData> grenade;
};

TEST_F(Pickups, OverSolidGroundABounceMirrorsHalfTheDepthAndRestsWhenSlow)
{
    struct Case {
        const char* name;
        bool rolling;
        // Factors the bounce applies to the speed: -0x8000 is -0.5, 0x8000 is 0.5 and -13107 is
        // about -0.2. A rolling grenade hops lower but keeps its whole sideways speed.
        Fix speedYFactor;
        Fix speedXFactor;
    };
    for (const Case& c : {Case{"plain", false, Fix(-0x8000), Fix(0x8000)}, Case{"rolling grenade", true, Fix(-13107), Fix::One}}) {
        SCOPED_TRACE(c.name);
        level->pickupList.Clear();
        auto pickup = lay(c.rolling ? "pickups/grenade" : "pickups/food", FixVec3(Fix::from_int(4), Fix(6554), -Fix::from_int(3)));
        if (c.rolling) pickup->explosionTimer = 50;
        pickup->speed = FixVec3(Fix(13107), Fix(-0x8000), Fix());
        level->update_ground_pickups();
        // The depth below the ground after one move: 0.1 - 0.5 = -0.4. Times -0.5 this puts the
        // pickup 0.2 above the ground, whichever kind it is.
        const Fix fallen = Fix(6554) + Fix(-0x8000);
        EXPECT_EQ(pickup->position.y, fallen * Fix(-0x8000));
        // Gravity is taken off before the factor applies, while the move above used the speed
        // without it. The food thus leaves at a little over 0.25 upward.
        EXPECT_EQ(pickup->speed.y, (Fix(-0x8000) - game::Gravity()) * c.speedYFactor);
        EXPECT_EQ(pickup->speed.x, Fix(13107) * c.speedXFactor);
    }

    // A small fall: the upward speed after the bounce stays below 0.05.
    level->pickupList.Clear();
    // From a height of 0.01 at a speed of -0.05 it sinks to about -0.04. Half of the speed is too
    // small for another hop, so height and speed both become exactly zero.
    auto pickup = lay("pickups/food", FixVec3(Fix::from_int(4), Fix(655), -Fix::from_int(3)));
    pickup->speed = FixVec3(Fix(), Fix(-3277), Fix());
    level->update_ground_pickups();
    EXPECT_EQ(pickup->position.y, Fix());
    EXPECT_EQ(pickup->speed.y, Fix());
}

TEST_F(Pickups, OverAHoleItFallsAndIsRemovedBelowMinusFive)
{
    add_zone(DecorZoneEnum::hole, {{2, 2}, {2, 4}, {6, 4}, {6, 2}});
    level->zoneInstanceArray = Array<ZoneInstance_s>(2);
    auto pickup = lay("pickups/food", game::level_position_to_world_position(FixVec2(4, 3), Fix()));
    level->update_ground_pickups();
    EXPECT_EQ(pickup->speed.y, -game::Gravity());  // at rest over the hole: it starts to fall
    int32_t frames = 0;
    // While the pickup is listed it may not be below -5, so the update that takes it past that
    // height must also remove it. The limit of 1000 ends the loop if that never happens.
    while (level->pickupList.Count() == 1 && frames < 1000) {
        EXPECT_GE(pickup->position.y, Fix::from_int(-5));
        level->update_ground_pickups();
        ++frames;
    }
    EXPECT_EQ(level->pickupList.Count(), 0);
    EXPECT_LT(pickup->position.y, Fix::from_int(-5));
}

TEST_F(Pickups, ARollingGrenadeTurnsAnEighthPerFullCursorAndSlidesAlongWalls)
{
    auto pickup = lay("pickups/grenade", FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    pickup->explosionTimer = 90;
    pickup->speed.x = Fix(0x1000);  // beyond 0.0375: a full cursor
    for (int32_t i = 0; i < 5; ++i) level->update_ground_pickups();
    // 13107 is about a fifth of 1.0, and five of them make 65535, one raw unit short of the 65536
    // that brings a turn; the sixth update crosses it.
    EXPECT_EQ(pickup->rotationTimer, Fix(13107 * 5));  // five fifths of a turn step stay below 1.0
    EXPECT_EQ(pickup->rotation, Fix());
    level->update_ground_pickups();
    EXPECT_EQ(pickup->rotation, -(Fix::pi / Fix::from_int(4)));
    // The excess is carried over rather than dropped: 78642 - 65536 leaves 13106 raw units.
    EXPECT_EQ(pickup->rotationTimer, Fix(13107 * 6 - 0x10000));
    EXPECT_LT(pickup->speed.x, Fix(0x1000));
    EXPECT_GT(pickup->position.x, Fix::from_int(4));
}

TEST_F(Pickups, TheProximityTriggerFiresOnTheBoxEdgeForGroundedOpponentsOnly)
{
    // The full width and depth around the pickup: it reaches 1.0 to each side, so from (10, 3) a
    // corner lies at (11, 4), and the edge counts as inside.
    grenade->weapon->onGroundExplosionTimerActivationBox = FixVec2(Fix::from_int(2), Fix::from_int(2));
    auto pickup = lay("pickups/grenade", game::level_position_to_world_position(FixVec2(10, 3), Fix()));
    pickup->teamId = 0;
    pickup->proximityDetectionForExplosionTimerActive = true;
    auto ally = add_character(FixVec2(10, 3), 0);
    auto jumper = add_character(FixVec2(10, 3), -1, Fix::One);
    level->update_ground_pickups();
    EXPECT_EQ(pickup->explosionTimer, 0);  // own team and an airborne opponent
    auto opponent = add_character(FixVec2(11, 4), -1);  // on the corner of the box
    pickup->position.y = Fix::One;
    level->update_ground_pickups();
    EXPECT_EQ(pickup->explosionTimer, 0);  // never while the pickup is in the air
    // Back on the ground, with no speed left from the airborne update, so the opponent on the
    // corner can now set the trigger off.
    pickup->position.y = Fix();
    pickup->speed.y = Fix();
    level->update_ground_pickups();
    // The full explosionTimerDuration: the update that starts the countdown does not yet count it
    // down.
    EXPECT_EQ(pickup->explosionTimer, 100);
}

TEST_F(Pickups, TheCountdownEffectComesBackFasterAndTheExplosionCarriesTheBonuses)
{
    auto pickup = lay("pickups/grenade", FixVec3(Fix::from_int(10), Fix(), -Fix::from_int(3)));
    pickup->explosionTimer = 100;
    pickup->dynamicBonusIdList.Add(3);
    pickup->dynamicBonusIdList.Add(1);
    put("SurvivalConfig", std::make_shared<SurvivalConfigData>());
    std::vector<int32_t> readded;
    for (int32_t frame = 1; level->pickupList.Count() == 1; ++frame) {
        level->update_ground_pickups();
        // An accumulator of zero marks a frame that added the effect anew. That happens once the
        // frames since the last time exceed a fifth of the time left: at frame 16, 84 / 5 is 16.8
        // and 16 is too few; at frame 17, 83 / 5 is 16.6 and 17 is enough.
        if (pickup->explosionTimerFeedbackAccumulator == 0) readded.push_back(frame);
    }
    ASSERT_GE(readded.size(), 6u);
    EXPECT_EQ(readded.front(), 17);  // 83 / 5 < 17
    // With four or fewer updates left, a fifth is below one, so the effect returns on each frame
    // from 96 to 100.
    EXPECT_EQ(std::vector<int32_t>(readded.end() - 5, readded.end()), (std::vector<int32_t>{96, 97, 98, 99, 100}));
    ASSERT_EQ(level->physicalObjectList.Count(), 1);
    auto blast = std::dynamic_pointer_cast<ProjectileInstance>(level->physicalObjectList[0]);
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->teamId, pickup->teamId);
    EXPECT_EQ(blast->dynamicBonusIdList.Count(), 2);
    EXPECT_EQ(blast->dynamicBonusIdList[0], 3);
    EXPECT_EQ(blast->dynamicBonusIdList[1], 1);
}

TEST_F(Pickups, TakingFoodGivesScoreOrLifeAndCutsTheBankedLife)
{
    const RecordingGameLinks links;
    state->playerStateArray = Array<PlayerState_s>(1);
    state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(1);
    food->lifeGain = Fix::from_int(30);
    food->scoreGain = 50;
    auto survival = std::make_shared<SurvivalConfigData>();
    auto noHeal = std::make_shared<SurvivalBonus>();
    // At an amount of one the heal of 30 comes to nothing, so the third case gets the score
    // instead.
    noHeal->buff = SurvivalBuffEnum::lifeRegenNoHeal;
    noHeal->buffAmount = Fix::One;
    survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{noHeal};
    put("survival/config", survival);
    main_::get_MetaGameConfig()->survivalConfig.set_Path("survival/config");
    struct Case {
        const char* name;
        int32_t player;
        Fix life;
        Fix banked;
        bool noHeal;
        Fix lifeAfter;
        Fix bankedAfter;
        int32_t score;
    };
    const Fix max = Fix::from_int(100);
    // The banked life may not exceed the room left under the maximum: 50 + 30 = 80 leaves 20 of
    // the 40 banked, and full life leaves none. A player gets the 50 score only when no life was
    // gained.
    for (const Case& c : {Case{"player healed", 0, Fix::from_int(50), Fix::from_int(40), false, Fix::from_int(80), Fix::from_int(20), 0},
                          Case{"player at full life", 0, max, Fix::from_int(10), false, max, Fix(), 50},
                          Case{"player under no-heal", 0, Fix::from_int(50), Fix(), true, Fix::from_int(50), Fix(), 50},
                          Case{"enemy healed", -1, Fix::from_int(50), Fix(), false, Fix::from_int(80), Fix(), 0}}) {
        SCOPED_TRACE(c.name);
        // The recorded lines are shared between the cases; an achievement left from an earlier one
        // would count for the next.
        RecordingGameLinks::lines().clear();
        auto character = add_character(FixVec2(4, 3), c.player);
        character->overrideMaxLife = max;
        character->life = c.life;
        if (c.noHeal) character->dynamicBonusIdList.Add(0);
        state->playerStateArray[0].bankedLife = c.banked;
        state->set_score(0, 0);
        auto pickup = lay("pickups/food", FixVec3());
        PickupInstance::apply_effects(pickup, *character);
        EXPECT_EQ(character->life, c.lifeAfter);
        EXPECT_EQ(state->playerStateArray[0].bankedLife, c.bankedAfter);
        if (c.player >= 0) {
            EXPECT_EQ(state->playerStateArray[0].score, c.score);
        }
        const bool granted = std::find(RecordingGameLinks::lines().begin(), RecordingGameLinks::lines().end(),
                                       "achievement life_pickup for 0") != RecordingGameLinks::lines().end();
        // Full life still earns the achievement, although nothing was healed; only the no-heal
        // bonus or being an enemy prevents it.
        EXPECT_EQ(granted, c.player >= 0 && !c.noHeal);
    }
}

TEST_F(Pickups, TakingAWeaponDropsTheHeldOneUnlessItCannotBeDropped)
{
    auto bat = std::make_shared<PickupData>();
    bat->weapon = std::make_shared<WeaponData>();
    put("pickups/bat", bat);
    auto character = add_character(FixVec2(4, 3), -1);
    auto first = lay("pickups/bat", FixVec3());
    PickupInstance::apply_effects(first, *character);
    EXPECT_EQ(character->heldPickup, first);
    auto second = lay("pickups/grenade", FixVec3());
    PickupInstance::apply_effects(second, *character);
    EXPECT_EQ(character->heldPickup, second);
    ASSERT_EQ(level->physicalObjectList.Count(), 1);
    auto dropped = std::dynamic_pointer_cast<ThrownPickup>(level->physicalObjectList[0]);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->get_Pickup(), first);
    EXPECT_TRUE(dropped->voluntaryDrop);
    EXPECT_TRUE(dropped->dropped);

    // The flag matters on the weapon that leaves the hand, not on the one taken: the held grenade
    // is let go without a thrown object, and the bat returns.
    grenade->weapon->canBeDropped = false;
    PickupInstance::apply_effects(first, *character);
    EXPECT_EQ(character->heldPickup, first);
    EXPECT_EQ(level->physicalObjectList.Count(), 1);  // the grenade just left the hand
}

TEST_F(Pickups, AQuakeHopReplacesTheVerticalSpeed)
{
    auto pickup = lay("pickups/food", FixVec3());
    pickup->speed.y = Fix::from_int(3);
    // Copied before the hop so that both generators give the same next number. The factor lies
    // between about 0.1 and 0.25, so the hop is 0.2 to 0.5 and nothing of the old speed of 3
    // remains.
    RandomGenerator expected = *state->random;
    pickup->apply_quake(Fix::from_int(2));
    EXPECT_EQ(pickup->speed.y, Fix::from_int(2) * expected.get_fix(Fix(6554), Fix(16384)));
}

TEST_F(Pickups, MarkersAreTakenOnlyWhilePlacingInFreeTraining)
{
    auto marker = std::make_shared<PickupData>();
    marker->trainingSpawnerIndex = 2;
    put("pickups/marker", marker);
    auto pickup = lay("pickups/marker", FixVec3());
    // Food has no spawner index, so it can be taken with the mode left as it was set up.
    EXPECT_TRUE(lay("pickups/food", FixVec3())->CanBeGrabbed());
    // One flag alone is not enough: free training without placing refuses the marker just as
    // placing outside free training does.
    for (const auto& [freeTraining, placing, taken] : {std::tuple{false, true, false}, std::tuple{true, false, false},
                                                      std::tuple{true, true, true}}) {
        mode->freeTraining = freeTraining;
        mode->placementMode = placing;
        EXPECT_EQ(pickup->CanBeGrabbed(), taken);
    }
}

// What free training would spawn for each of its six slots.
std::array<std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable>, 6> trainingSlots;

// Builds a sprite with four frames per animation. The order of the names fixes the ids, so the
// third name gets id 2.
std::shared_ptr<AnimatedSpriteData> sprite_with(std::initializer_list<const char*> names)
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    std::vector<std::shared_ptr<AnimatedSpriteData::Animation>> animations;
    for (const char* name : names) {
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->set_Name(String(name));
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(4);
        animations.push_back(animation);
    }
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(static_cast<int32_t>(animations.size()));
    for (size_t i = 0; i < animations.size(); ++i) sprite->animationArray[static_cast<int32_t>(i)] = animations[i];
    return sprite;
}

TEST_F(Pickups, AMarkerPreviewsWhatItsSlotSpawnsOnlyWhilePlacingAndTheUpdateMakesIt)
{
    trainingSlots = {};
    GameProgramLinks program;
    // The function reads trainingSlots at each call, so the test can later change what a slot
    // spawns without installing the links again.
    program.freeTrainingSpawnable = [](int32_t slot) { return trainingSlots[static_cast<size_t>(slot)]; };
    game_program_links::install(program);
    auto markerSprite = sprite_with({"OnGround"});
    markerSprite->on_root_asset_modified(String("sprites/marker"));
    put("sprites/marker", markerSprite);
    // Stand is third here, so a preview that merely took the first animation would fail.
    auto batSprite = sprite_with({"OnGround", "Thrown", "Stand"});
    batSprite->on_root_asset_modified(String("sprites/bat"));
    put("sprites/bat", batSprite);
    auto bat = std::make_shared<PickupData>();
    bat->spriteRef.set_Path("sprites/bat");
    put("pickups/bat", bat);
    auto weapon = std::make_shared<MetaGameConfigData::FreeTrainingSpawnable::Weapon>();
    weapon->dataRef.set_Path("pickups/bat");
    trainingSlots[2] = weapon;
    auto marker = std::make_shared<PickupData>();
    marker->spriteRef.set_Path("sprites/marker");
    marker->trainingSpawnerIndex = 2;
    put("pickups/marker", marker);
    auto player = add_character(FixVec2(1, 1), 0);
    // The player wears the bat's sprite, so the previews of the player marker and of the slot
    // marker can be checked by one loop.
    player->sprite->dataRef.set_Path("sprites/bat");
    auto playerMarker = std::make_shared<PickupData>();
    playerMarker->spriteRef.set_Path("sprites/marker");
    playerMarker->trainingSpawnerIndex = 6;  // player 0's own marker
    put("pickups/player_marker", playerMarker);

    auto pickup = lay("pickups/marker", FixVec3(Fix::from_int(3), Fix(), Fix()));
    pickup->flipX = true;
    auto own = lay("pickups/player_marker", FixVec3(Fix::from_int(5), Fix(), Fix()));
    // Not placing, or not free training: no preview is made.
    for (const auto& [freeTraining, placing] : {std::pair{true, false}, std::pair{false, true}}) {
        mode->freeTraining = freeTraining;
        mode->placementMode = placing;
        pickup->ground_update();
        EXPECT_FALSE(pickup_preview::shows(*pickup));
        EXPECT_EQ(pickup->spawnPreview, nullptr);
    }
    mode->freeTraining = true;
    mode->placementMode = true;
    ASSERT_TRUE(pickup_preview::shows(*pickup));
    pickup->ground_update();
    own->ground_update();
    for (const auto& made : {pickup, own}) {
        ASSERT_NE(made->spawnPreview, nullptr);
        const AnimatedSprite& preview = *made->spawnPreview;
        EXPECT_EQ(preview.dataRef.Path().str(), "sprites/bat");
        EXPECT_EQ(preview.animationId, 2);  // "Stand"
        EXPECT_EQ(preview.Mode, AnimatedSprite::AnimationMode::Loop);
        EXPECT_EQ(preview.position, made->position);
        EXPECT_EQ(preview.flipX, made->flipX);
    }
    // Kept, and following the marker.
    const std::shared_ptr<AnimatedSprite> kept = pickup->spawnPreview;
    // A second update must reuse the sprite; comparing the pointers would catch a new one made on
    // each update.
    pickup->position.x = Fix::from_int(4);
    pickup->ground_update();
    EXPECT_EQ(pickup->spawnPreview, kept);
    EXPECT_EQ(kept->position.x, Fix::from_int(4));
    // A character carries its lasting looks: its permanent feedback and what
    // its once-only events play when it doubles as a player.
    for (const char* path : {"feedbacks/aura", "feedbacks/double"}) {
        auto look = std::make_shared<FeedbackData>();
        look->receiverSpriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
        look->receiverSpriteEffectData->duration = 10.0f;  // outlasts the frame that adds it
        put(path, look);
    }
    auto thug = std::make_shared<CharacterData>();
    thug->spriteDataRef.set_Path("sprites/bat");
    thug->permanentFeedback.set_Path("feedbacks/aura");
    auto doubled = std::make_shared<CharacterData::Event>();
    doubled->condition = std::make_shared<FunctionData::has_double_as_player>();
    auto play = std::make_shared<FunctionData::play_feedback>();
    play->feedbackDataRef.set_Path("feedbacks/double");
    doubled->action = play;
    thug->eventArray = Array<std::shared_ptr<CharacterData::Event>>{doubled};
    put("characters/thug", thug);
    auto enemy = std::make_shared<MetaGameConfigData::FreeTrainingSpawnable::Character>();
    enemy->dataRef.set_Path("characters/thug");
    // Changing the slot makes the next update refill the preview, now with the character's looks
    // on it.
    trainingSlots[2] = enemy;
    pickup->ground_update();
    std::vector<std::string> looks;
    for (const AnimatedSprite::FeedbackInstance_s& effect : pickup->spawnPreview->effectList)
        looks.push_back(effect.dataRef.Path().str());
    EXPECT_EQ(looks, (std::vector<std::string>{"feedbacks/aura", "feedbacks/double"}));
    // An empty slot gives no sprite data: nothing to show.
    trainingSlots[2] = nullptr;
    // The preview sprite itself stays; only its data reference becomes empty, so the pointer may
    // still be followed below.
    pickup->ground_update();
    EXPECT_TRUE(String::IsNullOrEmpty(pickup->spawnPreview->dataRef.Path()));

    EXPECT_EQ(pickup_preview::colour(0), Color_s(80, 112, 128, 48));
    EXPECT_NE(pickup_preview::colour(2), pickup_preview::colour(0));  // it pulses
    // The links and the slots outlive the test, so both are reset; otherwise later tests would
    // still get these spawnables.
    game_program_links::install(GameProgramLinks{});
    trainingSlots = {};
}

TEST_F(Pickups, BonusIdsOutsideTheSurvivalBonusesCountAsNoBuff)
{
    auto survival = std::make_shared<SurvivalConfigData>();
    auto fire = std::make_shared<SurvivalBonus>();
    fire->buff = SurvivalBuffEnum::fire;
    survival->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{fire};
    put("survival/config", survival);
    main_::get_MetaGameConfig()->survivalConfig.set_Path("survival/config");
    auto pickup = lay("pickups/food", FixVec3());
    pickup->dynamicBonusIdList.Add(-1);
    // The only valid id is 0, as bonusArray has one entry; -1 and 7 lie on either side of it.
    pickup->dynamicBonusIdList.Add(7);
    EXPECT_FALSE(pickup->has_buff(SurvivalBuffEnum::fire));
    pickup->dynamicBonusIdList.Add(0);
    // The two invalid ids come first in the list, so they must be skipped without ending the
    // search.
    EXPECT_TRUE(pickup->has_buff(SurvivalBuffEnum::fire));
    EXPECT_FALSE(pickup->has_buff(SurvivalBuffEnum::toxic));
}

}  // namespace
