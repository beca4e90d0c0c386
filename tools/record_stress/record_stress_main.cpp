// The generated stress family as a program: registers it like the real
// families and writes, reads and compares one populated instance of each
// root, so that what the build measures is also known to work.

#include "core/exceptions.h"
#include "persistence/proto_registration.h"
#include "persistence/record_types.h"
#include "schema/schema_types.h"
#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "persistence/standalone_type_model.h"
#include "stress_kinds.h"

#include <cstdio>
#include <string>

void register_stress_values0();
void register_stress_values1();
void register_stress_big();
void register_stress_kinds();

namespace {

template <class T>
bool round_trips(const std::shared_ptr<T>& record)
{
    std::string bytes;
    StandaloneTypeModel::serialize(bytes, box(record));
    const Object back = StandaloneTypeModel::deserialize(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), {}, type_of<T>());
    return reflection::deep_equals(box(record), back, false);
}

}  // namespace

int main()
{
    register_persistence_record_types();
        register_schema_record_types();
    register_stress_values0();
    register_stress_values1();
    register_stress_big();
    register_stress_kinds();

    auto big = std::make_shared<StressBig>();
    big->m0 = 7;
    big->m3 = "text";
    big->m18.m1 = Fix::from_int(3);
    auto root = std::make_shared<StressKind5>();
    root->children = List<std::shared_ptr<StressCommand>>::make();
    root->children.Add(std::make_shared<StressKind119>());
    const bool ok = round_trips(big) && round_trips(std::shared_ptr<StressCommand>(root));
    std::printf("record stress family: %s\n", ok ? "round trips" : "MISMATCH");
    return ok ? 0 : 1;
}
