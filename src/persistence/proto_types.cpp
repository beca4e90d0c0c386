#include "persistence/proto_types.h"

#include "core/fix.h"
#include "persistence/proto_registration.h"

void register_all_proto_types()
{
    // Core value records.
    register_proto_types<Fix>();
}
