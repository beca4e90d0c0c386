// The survival events (data and run-time kinds), the survival enemy id and
// the run-time campaign records: round trips, constructor values read from
// empty messages, documented bytes, and the failures of bad data.
#include "persistence/reflection.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_events.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"
#include "support/record_round_trip.h"
#include "support/thrown_message.h"

#include <gtest/gtest.h>

namespace {

// The model is installed before each test, because the records here refer to assets and to each
// other across the survival types.
class SurvivalRecords : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// Copies the list by index into a vector, so that the contents can be compared with a braced list
// in a single check.
std::vector<int32_t> elements(const List<int32_t>& list)
{
    std::vector<int32_t> result;
    for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list[i]);
    return result;
}

TEST_F(SurvivalRecords, EveryRecordAsConstructedAndPopulated)
{
    for (const Type* root : {type_of<SurvivalEventData>(), type_of<SurvivalEventInstance>()}) {
        // The family root is tested first as a value of its own, since it is an instantiable kind
        // too.
        expect_round_trip(reflection::create_instance(root), root);
        const auto kinds = reflection::get_instantiable_derived_class_array(root);
        // The root is counted, so the data family has 5 derived kinds and the run-time family 12.
        // Adding a kind to either family means changing these numbers.
        EXPECT_EQ(kinds.Length(), root == type_of<SurvivalEventData>() ? 6 : 13);  // the root too
        for (const auto& kind : kinds) {
            // The object is of the derived kind, but the root is given as the declared type. The
            // round trip therefore has to store which kind it is and create that kind again on
            // reading.
            expect_round_trip(reflection::create_instance(kind.type), root);
            expect_round_trip(populated_record(kind.type), root);
        }
    }
    for (const Type* type : {type_of<SurvivalCampaign>(), type_of<SurvivalLevel>(), type_of<SurvivalWaveInstance>(),
                             type_of<SurvivalEnemyIdList>(), type_of<SurvivalBiomeInstance>(),
                             type_of<SurvivalDestroyableInstance>(), type_of<SurvivalEnemyId_s>(),
                             type_of<SurvivalDynamicEvent_s>(), type_of<SurvivalBiomeInstance::BiomeBackground_s>()}) {
        expect_round_trip(reflection::create_instance(type), type);
        expect_round_trip(populated_record(type, 3), type);
    }
}

TEST_F(SurvivalRecords, AnEventWithoutAKindPartIsAPlainRoot)
{
    EXPECT_EQ(proto_write(std::make_shared<SurvivalEventData>()), "");
    // Applied to the object behind the pointer, typeid gives its run-time type, so a derived kind
    // would fail here although the pointer type is the same.
    EXPECT_EQ(typeid(*proto_read<std::shared_ptr<SurvivalEventData>>("")), typeid(SurvivalEventData));
    EXPECT_EQ(typeid(*proto_read<std::shared_ptr<SurvivalEventInstance>>("")), typeid(SurvivalEventInstance));
}

TEST_F(SurvivalRecords, EventBytesAndDefaults)
{
    using Instance = std::shared_ptr<SurvivalEventInstance>;
    // The conversion to a root pointer makes the write go through the family. The kind is then a
    // field of the root: 2A 00 is field 5 with an empty body.
    EXPECT_EQ(proto_write(Instance(std::make_shared<SEvInstWaitForBonus>())), proto_bytes({0x2A, 0x00}));
    EXPECT_EQ(proto_write(Instance(std::make_shared<SEvInstWaitForPortal>())), proto_bytes({0x52, 0x00}));
    auto focus = std::make_shared<SEvInstFocusOnEnemies>();
    focus->active = true;
    focus->timeBeforeNext = 60;
    // Field 12 (0x62) holds four bytes: 08 01 is active, and 18 3C is field 3 with 60.
    EXPECT_EQ(proto_write(Instance(focus)), proto_bytes({0x62, 0x04, 0x08, 0x01, 0x18, 0x3C}));
    // The same body with 10 07 put in between, a field 2 that the write above does not produce.
    // Reading must step over it and still find the 60 after it.
    const auto skipped = std::dynamic_pointer_cast<SEvInstFocusOnEnemies>(
        proto_read<Instance>(proto_bytes({0x62, 0x06, 0x08, 0x01, 0x10, 0x07, 0x18, 0x3C})));
    EXPECT_EQ(skipped->timeBeforeNext, 60);

    const auto spawn = std::dynamic_pointer_cast<SEvDataSpawnEnemy>(
        proto_read<std::shared_ptr<SurvivalEventData>>(proto_bytes({0x0A, 0x00})));
    EXPECT_EQ(spawn->count, 1);
    EXPECT_EQ(spawn->timeBeforeNext, 20);
    // The kind number counts within one family only: 0x12 is field 2 of the run-time root and
    // gives SEvInstCountEnemies.
    EXPECT_EQ(std::dynamic_pointer_cast<SEvInstCountEnemies>(proto_read<Instance>(proto_bytes({0x12, 0x00})))->timeBeforeNext, 10);
    EXPECT_EQ(std::dynamic_pointer_cast<SEvDataPlayFeedback>(
                  proto_read<std::shared_ptr<SurvivalEventData>>(proto_bytes({0x22, 0x00})))->timeBeforeNext,
              160);
    // Field 5 of the data root is SEvDataFocusOnEnemies, while the same bytes 2A 00 stand for
    // SEvInstWaitForBonus in the run-time family.
    const auto focusData = std::dynamic_pointer_cast<SEvDataFocusOnEnemies>(
        proto_read<std::shared_ptr<SurvivalEventData>>(proto_bytes({0x2A, 0x00})));
    EXPECT_TRUE(focusData->active);
    EXPECT_EQ(focusData->timeBeforeNext, 60);
}

TEST_F(SurvivalRecords, EnemyIds)
{
    // 300 is 2 times 128 plus 44, so it is written as 44 with the continuation bit, AC, followed
    // by 02.
    EXPECT_EQ(proto_write(SurvivalEnemyId_s{3, 300}), proto_bytes({0x08, 0x03, 0x10, 0xAC, 0x02}));
    // The second argument is the value that reading starts from. Only field 2 is present, so the 7
    // stays and the 1 becomes 5.
    EXPECT_EQ(proto_read<SurvivalEnemyId_s>(proto_bytes({0x10, 0x05}), SurvivalEnemyId_s{7, 1}), (SurvivalEnemyId_s{7, 5}));
    // 80 02 is 256, one more than a byte can hold. The read must throw and not wrap round to
    // category 0.
    EXPECT_THROW(proto_read<SurvivalEnemyId_s>(proto_bytes({0x08, 0x80, 0x02})), OverflowException);
    // 80 80 04 is 65536, one past the 16-bit range of the enemy part.
    EXPECT_THROW(proto_read<SurvivalEnemyId_s>(proto_bytes({0x10, 0x80, 0x80, 0x04})), OverflowException);
    EXPECT_EQ(proto_read<SurvivalEnemyId_s>(proto_bytes({0x08, 0xFF, 0x01, 0x10, 0xFF, 0xFF, 0x03})), (SurvivalEnemyId_s{255, 65535}));
    EXPECT_EQ(SurvivalEnemyId_s::Invalid, (SurvivalEnemyId_s{255, 0}));
}

TEST_F(SurvivalRecords, PackedAndSingleRunsReadAlike)
{
    // Three separate fields, each with its own key 08, carry 2, 0 and 5. The packed form below has
    // one key and a length in front of the same three values.
    const auto single = std::dynamic_pointer_cast<SEvInstSpawnBonusTvs>(proto_read<std::shared_ptr<SurvivalEventInstance>>(
        proto_bytes({0x22, 0x06, 0x08, 0x02, 0x08, 0x00, 0x08, 0x05})));
    const auto packed = std::dynamic_pointer_cast<SEvInstSpawnBonusTvs>(proto_read<std::shared_ptr<SurvivalEventInstance>>(
        proto_bytes({0x22, 0x05, 0x0A, 0x03, 0x02, 0x00, 0x05})));
    EXPECT_TRUE(reflection::deep_equals(single, packed));
    // The 0 in the middle counts as an element; dropping it as a default value would shorten the
    // array and shift the 5.
    EXPECT_EQ(single->bonusIdArray.Length(), 3);
    for (const std::string& bytes : {proto_bytes({0x20, 0x04, 0x20, 0x01}), proto_bytes({0x22, 0x02, 0x04, 0x01})})
        EXPECT_EQ(elements(proto_read<std::shared_ptr<SurvivalCampaign>>(bytes)->nextBiomeIdList), (std::vector<int32_t>{4, 1}));
    for (const std::string& bytes : {proto_bytes({0x08, 0x09, 0x08, 0x00}), proto_bytes({0x0A, 0x02, 0x09, 0x00})})
        EXPECT_EQ(elements(proto_read<std::shared_ptr<SurvivalEnemyIdList>>(bytes)->idList), (std::vector<int32_t>{9, 0}));
}

TEST_F(SurvivalRecords, EmptyMessagesGiveTheConstructorsValues)
{
    const auto campaign = proto_read<std::shared_ptr<SurvivalCampaign>>("");
    EXPECT_EQ(campaign->seed, 0);
    // Asserted because the generator's members are read next. The constructor supplies a
    // generator, but one without a seed array.
    ASSERT_NE(campaign->randomGenerator, nullptr);
    EXPECT_TRUE(campaign->randomGenerator->seedArray.is_null());
    EXPECT_EQ(campaign->randomGenerator->inext, 0);
    EXPECT_EQ(campaign->survivalLevelList.Count(), 0);
    EXPECT_EQ(campaign->nextBiomeIdList.Count(), 0);
    EXPECT_EQ(campaign->biomeById.Count(), 0);
    EXPECT_EQ(campaign->spawnedEnemiesByCategory.Count(), 0);
    EXPECT_EQ(campaign->spawnCountByBonusId.Count(), 0);
    const auto level = proto_read<std::shared_ptr<SurvivalLevel>>("");
    EXPECT_EQ(level->activeGroupId, -1);
    EXPECT_EQ(level->waveList.Count(), 0);
}

TEST_F(SurvivalRecords, MapEntries)
{
    auto campaign = std::make_shared<SurvivalCampaign>();
    // Without a generator its field is left out, which keeps the expected bytes down to the plain
    // members and the map entries.
    campaign->randomGenerator = nullptr;
    campaign->spawnCountByBonusId.Add(2, 1);
    // Added after key 2 although it is smaller: the bytes below expect the entries in the order of
    // insertion. They also expect both zeros of this entry to be written.
    campaign->spawnCountByBonusId.Add(0, 0);
    // An entry with a null value is written as its key alone, which is the 3A 03 0A 01 'a' below.
    campaign->spawnedEnemiesByCategory.Add(String("a"), nullptr);
    EXPECT_EQ(proto_write(campaign), proto_bytes({0x08, 0x00, 0x28, 0x00, 0x32, 0x02, 0x08, 0x00,  // seed, rank, fix
                                                  0x3A, 0x03, 0x0A, 0x01, 'a',                // category "a", no value
                                                  0x42, 0x04, 0x08, 0x02, 0x10, 0x01,          // bonus 2 offered once
                                                  0x42, 0x04, 0x08, 0x00, 0x10, 0x00}));
    // A key met twice, and an entry without its text key.
    EXPECT_THROW(proto_read<std::shared_ptr<SurvivalCampaign>>(proto_bytes({0x42, 0x02, 0x08, 0x02, 0x42, 0x02, 0x08, 0x02})),
                 ArgumentException);
    // This entry has a value part (12 00) but no field 1, so the text key stays null and the map
    // refuses it. The repeated key above fails as a duplicate instead; the later entry does not
    // replace the earlier one.
    EXPECT_THROW(proto_read<std::shared_ptr<SurvivalCampaign>>(proto_bytes({0x3A, 0x02, 0x12, 0x00})), ArgumentNullException);
}

TEST_F(SurvivalRecords, ANullDestroyableFailsTheWrite)
{
    auto event = std::make_shared<SEvInstSpawnDestroyables>();
    // A null element in this list is an error and is not left out silently, so the list has to be
    // free of nulls before it is written.
    event->destroyableList.Add(nullptr);
    EXPECT_THROW(proto_write(std::shared_ptr<SurvivalEventInstance>(event)), NullReferenceException);
}

}  // namespace
