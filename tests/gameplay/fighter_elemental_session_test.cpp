// A survival run's elemental bonuses on player 0 of the sample stage: fire,
// toxic and electric ride on its punch. On the frame the punch lands the
// enemy burns for the configuration's fire duration, is poisoned for the
// toxic bonus's frames and gets the electric bonus's damage area over it;
// the poison then takes its damage on each following frame until its timer
// runs out, and the fire goes out when its own does. A deep copy stepped
// quietly on another thread stays equal every frame, and the whole run is
// one pinned hash.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "schema/damage_area_data.h"
#include "schema/global_assets_data.h"
#include "schema/survival/survival_config_data.h"
#include "support/cached_assets.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

constexpr int32_t frames = 600;
constexpr uint8_t stickRight = 128;
constexpr int32_t firstPunch = 20;
constexpr int32_t fireDuration = 90;
constexpr int32_t toxicFrames = 30;
const Fix toxicPerFrame(0x2000);  // 0.125
const Fix electricShare(0x8000);  // half the punch's damage

// Player 0 steps right and punches once.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 0; frame < 2; ++frame) {
        Inputs& input = record[static_cast<size_t>(frame)][0];
        input.encodedStickAngle = stickRight;
        input.set(Inputs::stickPushedBit);
        input.set(Inputs::stickButtBit);
    }
    record[firstPunch][0].set(Inputs::attackXBit);
    return record;
}

std::shared_ptr<SurvivalBonus> bonus(SurvivalBuffEnum buff, Fix amount)
{
    auto bonus = std::make_shared<SurvivalBonus>();
    bonus->buff = buff;
    bonus->buffAmount = amount;
    return bonus;
}

// The survival configuration the bonuses come from, and the damage areas it
// names, in the asset cache for one test.
class ElementalBonuses {
public:
    ElementalBonuses()
    {
        config->bonusArray = Array<std::shared_ptr<SurvivalBonus>>{
            bonus(SurvivalBuffEnum::fire, Fix::from_int(1)), bonus(SurvivalBuffEnum::toxic, Fix::from_int(toxicFrames)),
            bonus(SurvivalBuffEnum::electric, electricShare)};
        config->fireBuffDuration = fireDuration;
        config->toxicDamagePerFrame = toxicPerFrame;
        auto area = std::make_shared<DamageAreaData>();
        area->spriteRef.set_Path(String(sample_stage::fighterSpritePath));
        for (const auto* areas : {&config->electricDamageArea, &config->fireDamageAreaData})
            for (const AssetRef_s<DamageAreaData>& ref : *areas) {
                _areaPaths.push_back(ref.Path().str());
                test_support::put_asset(_areaPaths.back(), area);
            }
        test_support::put_asset("SurvivalConfig", config);
    }
    ~ElementalBonuses()
    {
        test_support::drop_asset<SurvivalConfigData>("SurvivalConfig");
        for (const std::string& path : _areaPaths) test_support::drop_asset<DamageAreaData>(path);
    }
    ElementalBonuses(const ElementalBonuses&) = delete;
    ElementalBonuses& operator=(const ElementalBonuses&) = delete;

    std::shared_ptr<SurvivalConfigData> config = std::make_shared<SurvivalConfigData>();

private:
    std::vector<std::string> _areaPaths;
};

const DamageAreaInstance* first_damage_area(const LevelState& level)
{
    for (const auto& object : level.physicalObjectList)
        if (const auto* area = dynamic_cast<const DamageAreaInstance*>(object.get())) return area;
    return nullptr;
}

TEST(FighterElementalSession, FireToxicAndElectricRideOnThePunchAndPlayOutOnTheirFrames)
{
    SampleStageGame stage(1, 1);
    const ElementalBonuses bonuses;
    // The effects' feedbacks are the view's business: none in this stage's data.
    GlobalAssetsData& globals = *stage.root->globals;
    globals.toxicCharacter = AssetRef_s<FeedbackData>();
    globals.buffOnFire = AssetRef_s<FeedbackData>();
    globals.buffSetOnFire = Array<AssetRef_s<FeedbackData>>::empty();
    globals.buffGetToxic = Array<AssetRef_s<FeedbackData>>::empty();
    globals.buffElectrified = Array<AssetRef_s<FeedbackData>>::empty();
    GameplayConfigData& config = *asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath));
    CoopConfig_s row;
    row.damageGivenMultiplier = Fix::from_int(1);
    row.damageTakenMultiplier = Fix::from_int(1);
    config.coopConfigByPlayerCount = Array<CoopConfig_s>{row};
    const std::shared_ptr<GameState> live = stage.state;
    live->playerStateArray[0].bonusIdArray = Array<int32_t>{0, 1, 2};
    const auto& characters = live->get_ActiveLevelState()->characterList;
    const std::shared_ptr<Character> player = characters[0];
    const std::shared_ptr<Character> enemy = characters[1];
    ASSERT_TRUE(player->IsPlayer());
    enemy->init_position(player->Position() + FixVec3(Fix::from_int(2), Fix(), Fix()));
    enemy->change_direction(Fix::from_int(-1));
    const auto copy = reflection::deep_clone(live);

    const std::vector<FrameInputs> record = scripted_record();
    std::vector<uint64_t> liveHashes;
    int32_t hitFrame = -1;
    int32_t fireOutFrame = -1;
    std::vector<int32_t> toxicFramesSeen;
    Fix lifeBefore = enemy->life;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        liveHashes.push_back(state_hash(*live));
        const Fix lost = lifeBefore - enemy->life;
        lifeBefore = enemy->life;
        if (hitFrame < 0 && lost > Fix()) {
            hitFrame = frame;
            EXPECT_EQ(lost, Fix::from_int(12)) << "the punch's own damage";
            EXPECT_EQ(enemy->buffFireTimer, fireDuration);
            EXPECT_EQ(enemy->buffFireDamageMultiplier, Fix::from_int(1));
            EXPECT_EQ(enemy->buffFireSourceTeamId, player->teamId);
            EXPECT_EQ(enemy->toxicByBuffTimer, toxicFrames);
            const DamageAreaInstance* area = first_damage_area(*live->get_ActiveLevelState());
            ASSERT_NE(area, nullptr) << "the electric bonus's damage area";
            EXPECT_EQ(area->Position(),
                      FixVec3(enemy->X(), enemy->Y() + enemy->MainHurtBoxHeight() / Fix::from_int(2), enemy->Z()));
            EXPECT_EQ(area->overrideDamages, Fix::from_int(12) * electricShare);
            EXPECT_EQ(area->teamId, 0);
            EXPECT_TRUE(area->immuneObjectUidList.Contains(enemy->uid));
            continue;
        }
        if (hitFrame < 0) continue;
        if (lost > Fix()) {
            EXPECT_EQ(lost, toxicPerFrame) << "frame " << frame << ": only the poison hurts after the punch";
            toxicFramesSeen.push_back(frame);
        }
        if (fireOutFrame < 0 && enemy->buffFireTimer == 0) {
            fireOutFrame = frame;
            EXPECT_EQ(enemy->buffFireDamageMultiplier, Fix());
        }
    }
    ASSERT_GT(hitFrame, firstPunch);
    // The poison takes its damage on each of the frames after the punch while its timer runs.
    std::vector<int32_t> expectedToxic;
    for (int32_t frame = hitFrame + 1; frame <= hitFrame + toxicFrames; ++frame) expectedToxic.push_back(frame);
    EXPECT_EQ(toxicFramesSeen, expectedToxic);
    EXPECT_EQ(enemy->toxicByBuffTimer, 0);
    // The fire counts down one a frame from the punch's frame on.
    EXPECT_EQ(fireOutFrame, hitFrame + fireDuration);

    expect_copy_followed_the_run(copy, live, record, liveHashes, 0xe684f11beae32afcull);
}

}  // namespace
