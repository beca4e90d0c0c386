#include "support/asset_test_records.h"

#include "_VuvoViduVer/MetaGame/program_serializer.h"
#include "persistence/asset_registration.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"

namespace test_support {

void install_asset_record_model()
{
    program::install_serializer_delegates();
    // The asset module's pairs (registering them again changes nothing).
    register_asset_proto_types();
    reflection::register_types<TextRecord, RootRecord>();
    register_proto_types<TextRecord, RootRecord>();
}

}  // namespace test_support
