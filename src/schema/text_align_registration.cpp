/*
 * Defines the descriptors of the two alignment enums and enters them in the record and proto
 * registries, each through its own call.
 */
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/schema_registration.h"
#include "schema/text_align_enum.h"

KEX_DEFINE_TYPES(TextAlignEnum, TextVAlignEnum)

void register_text_align_record_types()
{
    reflection::register_types<TextAlignEnum, TextVAlignEnum>();
}

void register_text_align_proto_types()
{
    register_proto_types<TextAlignEnum, TextVAlignEnum>();
}
