// The stored form of the game state, its per-player records and the level
// state: what they write, what reading keeps and what it refuses.
#include "gameplay/game.h"
#include "gameplay/game_state.h"

#include "support/record_test.h"
#include "support/thrown_message.h"

#include <memory>
#include <string>

using test_support::message_of;

namespace {

using State = std::shared_ptr<GameState>;
using Level = std::shared_ptr<LevelState>;

class GameStateRecords : public RecordTest {};

TEST_F(GameStateRecords, EveryRecordComesBackNewAndFilled)
{
    for (const Type* type : {type_of<GameState>(), type_of<GameState::InternalPlayerState_s>(), type_of<LevelState>(),
                             type_of<PlayerState_s>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(GameStateRecords, ANewStateAndLevelHoldTheirInitialValues)
{
    const GameState state;
    EXPECT_EQ(state.framesElapsed, 0);
    EXPECT_EQ(state.speedFactor, Fix::from_int(1));
    EXPECT_EQ(state.gravityMultiplier, Fix::from_int(1));
    // In steps of 1/65536 this is 6554, which is 0.1 rounded to the nearest step.
    EXPECT_EQ(state.gravityMultiplierSpeed, Fix(0x199a));
    EXPECT_EQ(state.versusResult, -1);
    EXPECT_TRUE(state.cinematicPlayerCollisionsEnabled);
    ASSERT_NE(state.random, nullptr);
    // The generator object exists from the start, but its seed array is null until something fills
    // it.
    EXPECT_TRUE(state.random->seedArray.is_null());
    EXPECT_EQ(state.levelStateList.Count(), 0);
    EXPECT_EQ(state.endTimeByBuffEffect.Count(), 0);
    // With no level on the stack this throws rather than returning null, so a caller needs at
    // least one level first.
    EXPECT_THROW(state.get_ActiveLevelState(), ArgumentOutOfRangeException);

    const LevelState level;
    EXPECT_EQ(level.leftWallX, Fix::MinValue);
    EXPECT_TRUE(level.emergencyTeleportEnabled);
    EXPECT_NE(level.survivalCountEnemiesFunction, nullptr);
    EXPECT_NE(level.survivalCheckEnemyLifeFunction, nullptr);
}

TEST_F(GameStateRecords, TheLevelStackIsWrittenBottomFirstAndTheActiveLevelIsTheLast)
{
    auto state = std::make_shared<GameState>();
    // Scene 4 goes in first and is the bottom of the stack; scene 9 goes on top of it and is the
    // active level.
    for (int32_t scene : {4, 9}) {
        auto level = std::make_shared<LevelState>();
        level->sceneId = scene;
        state->levelStateList.Add(level);
    }
    const auto back = proto_read<State>(proto_write(state));
    ASSERT_EQ(back->levelStateList.Count(), 2);
    EXPECT_EQ(back->levelStateList[0]->sceneId, 4);
    EXPECT_EQ(back->get_ActiveLevelState()->sceneId, 9);

    // The facade reads this shared pointer, so it is set only after the fatal check above and
    // cleared again below; left set, it would leak into later tests.
    game::state = back;
    EXPECT_EQ(game::get_LevelState()->sceneId, 9);
    game::state = nullptr;
    EXPECT_EQ(game::get_LevelState(), nullptr);
}

TEST_F(GameStateRecords, MapsWriteOneEntryPerKeyAndAMissingTextValueHasNoField)
{
    auto state = std::make_shared<GameState>();
    // The two bytes are the field's tag: 64 * 8 + 2 = 514, which as a varint is 0x82 0x04. An
    // empty map writes nothing, not even an empty entry.
    EXPECT_EQ(proto_write(state).find(proto_bytes({0x82, 0x04})), std::string::npos);  // no field 64
    state->endTimeByBuffEffect.Add(String("fire"), 3);
    state->endTimeByBuffEffect.Add(String("ice"), 4);
    const std::string bytes = proto_write(state);
    // Each entry repeats the tag and holds the key as field 1 and the value as field 2. For "fire"
    // the length is 8: two bytes of key header, four letters and two bytes for the value 3. The
    // entries follow each other in the order they were added.
    EXPECT_NE(bytes.find(proto_bytes({0x82, 0x04, 0x08, 0x0A, 0x04, 'f', 'i', 'r', 'e', 0x10, 0x03,
                                      0x82, 0x04, 0x07, 0x0A, 0x03, 'i', 'c', 'e', 0x10, 0x04})),
              std::string::npos);

    auto level = std::make_shared<LevelState>();
    level->decorTagValueByName.Add(String("door"), String());
    const std::string levelBytes = proto_write(level);
    // The length 6 covers only the key, its two header bytes and four letters, so the entry ends
    // where a value field would start.
    EXPECT_NE(levelBytes.find(proto_bytes({0xF2, 0x01, 0x06, 0x0A, 0x04, 'd', 'o', 'o', 'r'})), std::string::npos);
    const auto back = proto_read<Level>(levelBytes);
    String value;
    // The key must survive without its value: the look-up succeeds and yields a null string, which
    // keeps a tag stored with no text apart from a tag never stored.
    ASSERT_TRUE(back->decorTagValueByName.TryGetValue(String("door"), value));
    EXPECT_TRUE(value.is_null());
}

TEST_F(GameStateRecords, PlayerEntriesReadFromZeroAndTakeBothFormsOfTheBonusArray)
{
    auto state = std::make_shared<GameState>();
    // One element holding the score only (field 6).
    const auto scoreOnly = proto_read<State>(proto_bytes({0x2A, 0x02, 0x30, 0x07}));
    ASSERT_EQ(scoreOnly->playerStateArray.Length(), 1);
    const PlayerState_s& player = scoreOnly->playerStateArray[0];
    EXPECT_EQ(player.score, 7);
    // Fields absent from the bytes read as zero or null; the bonus array is null, not an empty
    // array.
    EXPECT_EQ(player.life, Fix());
    EXPECT_TRUE(player.weaponInHandRef.IsNull());
    EXPECT_TRUE(player.bonusIdArray.is_null());

    // The tag 0xCA 0x01 is field 25 with a length, holding 3 and 4 in one block. The tag 0xC8 0x01
    // below is the same field as a plain number, once for each element, and each occurrence
    // appends to the array instead of replacing it.
    const auto packed = proto_read<State>(proto_bytes({0x2A, 0x05, 0xCA, 0x01, 0x02, 0x03, 0x04}));
    const auto single = proto_read<State>(proto_bytes({0x2A, 0x06, 0xC8, 0x01, 0x03, 0xC8, 0x01, 0x04}));
    EXPECT_TRUE(reflection::deep_equals(box(packed), box(single), false));
    ASSERT_EQ(packed->playerStateArray[0].bonusIdArray.Length(), 2);
    EXPECT_EQ(packed->playerStateArray[0].bonusIdArray[1], 4);

    // Indexes into the game's tables read as stored: their users bound them.
    const auto wide = proto_read<State>(proto_bytes({0x2A, 0x0D, 0xB8, 0x01, 0x63, 0xC0, 0x01, 0x7F, 0xF8, 0x01, 0x40,
                                                     0xC8, 0x01, 0xE7, 0x07}));
    // The reader applies no range check, so code that uses these values as indexes must check them
    // first. The last number is stored as 0xE7 0x07: 103 + 7 * 128 = 999.
    const PlayerState_s& stored = wide->playerStateArray[0];
    EXPECT_EQ(stored.innerPlayableIndex, 99);
    EXPECT_EQ(stored.playablePalette, 127);
    EXPECT_EQ(stored.allyId, 64);
    EXPECT_EQ(stored.bonusIdArray[0], 999);
}

TEST_F(GameStateRecords, LevelListsRefuseElementsOfAnotherKind)
{
    // characterList (2) holding a thrown pickup (8), or a plain physical object.
    EXPECT_THROW(proto_read<Level>(proto_bytes({0x12, 0x02, 0x42, 0x00})), InvalidCastException);
    // Here 0x48 is field 9 as a plain number, with no nested record naming a more specific kind,
    // so the element is a bare physical object and cannot go into a list of characters.
    EXPECT_THROW(proto_read<Level>(proto_bytes({0x12, 0x02, 0x48, 0x05})), InvalidCastException);
    // pickupList (11) holding a plain animated sprite.
    EXPECT_THROW(proto_read<Level>(proto_bytes({0x5A, 0x02, 0x20, 0x01})), InvalidCastException);
    // The enemy count command (25) holding an enemy-life check (kind 48).
    EXPECT_THROW(proto_read<Level>(proto_bytes({0xCA, 0x01, 0x03, 0x82, 0x03, 0x00})), InvalidCastException);
    // Any kind goes into the physical-object list.
    const auto level = proto_read<Level>(proto_bytes({0x62, 0x02, 0x42, 0x00, 0x62, 0x02, 0x48, 0x05}));
    // These are the same two element bodies that the character list refused, now under tag 0x62,
    // field 12. The refusal therefore depends on the list's element type, not on the bytes of the
    // element.
    EXPECT_EQ(level->physicalObjectList.Count(), 2);
}

}  // namespace
