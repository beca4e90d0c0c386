/*
 * Pins the stored form of a profiler session, whose entries are grouped by task name inside thread
 * name. One test writes a nested session and compares what it reads back, the other reads a thread
 * name given twice.
 */
#include "schema/profiler_session.h"

#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "support/proto_bytes.h"

#include <gtest/gtest.h>

namespace {

class ProfilerSessionForm : public testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so these registrations are repeated within one process.
        register_persistence_record_types();
        register_schema_record_types();
        register_persistence_proto_types();
        register_schema_proto_types();
    }
};

TEST_F(ProfilerSessionForm, EntriesNestByThreadAndTask)
{
    using Entries = List<profiler::Entry_s>;
    const auto session = std::make_shared<profiler::ProfilerSession>();
    auto tasks = Dictionary<String, Entries>::make();
    auto entries = Entries::make();
    entries.Add({-1, profiler::EntryTypeEnum::begin, nullptr});
    entries.Add({7, profiler::EntryTypeEnum::action, "x"});
    tasks.Add("draw", entries);
    session->entryListByTaskNameByThreadName.Add("main", tasks);

    // The search pins only the bytes of the first entry, wherever the nesting puts them; the deep
    // comparison covers the rest.
    const std::string bytes = proto_write(session);
    // A negative time is a ten-byte varint.
    EXPECT_NE(bytes.find(proto_bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x10, 0x00})),
              std::string::npos);
    const auto back = proto_read<std::shared_ptr<profiler::ProfilerSession>>(bytes, nullptr);
    EXPECT_TRUE(reflection::deep_equals(back, session));
}

// The second "a" would be a duplicate key, so the read must throw; which exception it is stays
// open.
TEST_F(ProfilerSessionForm, AThreadNamedTwiceInOneRunFails)
{
    // {1: "a"} twice under field 1.
    EXPECT_ANY_THROW((proto_read<std::shared_ptr<profiler::ProfilerSession>>(
        proto_bytes({0x0A, 0x03, 0x0A, 0x01, 'a', 0x0A, 0x03, 0x0A, 0x01, 'a'}), nullptr)));
}

}  // namespace
