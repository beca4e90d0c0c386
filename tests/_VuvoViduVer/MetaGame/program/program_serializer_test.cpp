/*
 * Checks that a boxed Fix goes to protobuf bytes and back through the installed delegates.
 */
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "core/fix.h"
#include "persistence/type_of.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

TEST(ProgramSerializer, InstalledDelegatesWriteAndReadThroughTheTypeModel)
{
    run_in_fresh_process([] {
        program::install_serializer_delegates();
        const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(Fix::One));
        // 0x08 is field 1 as a varint; 80 80 04 decodes to 4 << 14 = 65536.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0x08, 0x80, 0x80, 0x04}));
        EXPECT_EQ(unbox<Fix>(reflection::bin_deserialize(bytes, type_of<Fix>())), Fix::One);
    });
}
