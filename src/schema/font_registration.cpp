/*
 * Registers MetaFont and its nested LocalFont_s; the pair is spelled out in three places, which
 * have to stay in step.
 */
#include "schema/font_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/meta_font.h"

KEX_DEFINE_TYPES(MetaFont, MetaFont::LocalFont_s)

void register_font_record_types()
{
    reflection::register_types<MetaFont, MetaFont::LocalFont_s>();
}

void register_font_proto_types()
{
    register_proto_types<MetaFont, MetaFont::LocalFont_s>();
}
