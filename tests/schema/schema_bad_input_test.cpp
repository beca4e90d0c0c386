// Malformed data assets of fighters, tuning, level-object definitions and
// behaviour trees: cut, mistyped and out-of-range bytes end with the reader's
// own errors, never with another failure.
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/damage_area_data.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/hazard_data.h"
#include "schema/projectile_data.h"

#include "core/exceptions.h"
#include "support/record_test.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using SchemaBadInput = RecordTest;

// The data assets of these families.
std::vector<const Type*> roots()
{
    // Both tests of malformed input use these types by name or through this list; a root added
    // here is covered by the cut-message test without further changes.
    return {type_of<CharacterData>(),  type_of<GameplayConfigData>(),    type_of<PickupData>(),
            type_of<ProjectileData>(), type_of<DamageAreaData>(),        type_of<DamageWallData>(),
            type_of<HazardData>(),     type_of<DestroyableObjectData>(), type_of<BallData>(),
            type_of<ActivableData>(),  type_of<BtNodeData>()};
}

// Reads bytes as `type`, letting only the reader's own errors end the read.
void read_allowing_reader_errors(const std::string& bytes, const Type* type)
{
    // A read that succeeds is accepted too, since a message cut between two fields is just a
    // shorter valid one. Exceptions other than the three below escape to the caller, whose check
    // then fails.
    try {
        StandaloneTypeModel::deserialize(proto_span(bytes), Object(), type);
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    } catch (const EndOfStreamException&) {
    }
}

TEST_F(SchemaBadInput, CutMessagesEndWithTheReadersErrors)
{
    for (const Type* root : roots()) {
        SCOPED_TRACE(root->fullName.str());
        const std::string bytes = written(populated_record(root));
        // Tries the lengths 1, 8, 15 and so on below the full size, so cuts fall inside tags,
        // lengths and values alike without trying each prefix.
        for (size_t length = 1; length < bytes.size(); length += 7) EXPECT_NO_THROW(read_allowing_reader_errors(bytes.substr(0, length), root));
    }
}

TEST_F(SchemaBadInput, MistypedAndOutOfRangeFieldsFail)
{
    // Most cases give a field the wrong wire type. 0x68 0x01, for example, is field 13 as a varint
    // where a string needs a length. The duration has the right type, but its varint is 0x10
    // shifted left by 28, or 4294967296, one more than 32 bits can hold.
    const struct {
        const char* what;
        const Type* type;
        std::string bytes;
    } cases[] = {
        {"a display name as a number", type_of<CharacterData>(), proto_bytes({0x68, 0x01})},
        {"a move list as a number", type_of<CharacterData>(), proto_bytes({0x98, 0x06, 0x01})},
        {"a rank table entry as a fixed field", type_of<GameplayConfigData>(), proto_bytes({0xC5, 0x07, 0, 0, 0, 0})},
        {"a float as a number", type_of<DamageAreaData>(), proto_bytes({0x80, 0x01, 0x01})},
        {"a boolean of 2", type_of<PickupData>(), proto_bytes({0x58, 0x02})},
        {"a duration above 32 bits", type_of<BtNodeData>(), proto_bytes({0x12, 0x06, 0x08, 0x80, 0x80, 0x80, 0x80, 0x10})},
        {"a kind part as a number", type_of<BtNodeData>(), proto_bytes({0x10, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool failed = false;
        // Only these two errors count as a refusal. An end-of-stream error would escape and fail
        // the test, so each message has to be complete.
        try {
            read_back(c.bytes, c.type);
        } catch (const FormatException&) {
            failed = true;
        } catch (const OverflowException&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
    }
}

}  // namespace
