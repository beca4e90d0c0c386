/*
 * Enters DecorCondition in two registries through separate calls: reflection for records, the
 * protobuf type model for the stored form.
 */
#include "schema/decor_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/decor_condition.h"

KEX_DEFINE_TYPES(DecorCondition)

void register_decor_record_types()
{
    reflection::register_types<DecorCondition>();
}

void register_decor_proto_types()
{
    register_proto_types<DecorCondition>();
}
