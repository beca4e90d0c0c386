/*
 * Installs the serialiser delegates, then registers both test records with reflection and with the
 * proto model, which are separate registrations.
 */
#include "support/asset_test_records.h"

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
KEX_DEFINE_TYPES(TextRecord, RootRecord)


namespace test_support {

void install_asset_record_model()
{
    program::install_serializer_delegates();
    reflection::register_types<TextRecord, RootRecord>();
    register_proto_types<TextRecord, RootRecord>();
}

}  // namespace test_support
