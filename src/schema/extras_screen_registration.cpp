/*
 * Registers the extras types from one shared list, so the definitions, reflection and the protobuf
 * model all cover the same five types.
 */
#include "schema/extras_screen_registration.h"

#include "persistence/member_marks.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/extras_screen_data.h"

#define KEX_EXTRAS_TYPES                                                                                              \
    CreditsScreen::SectionStyleEnum, ExtrasScreenData, ExtrasScreenData::ArtworkCollection, ExtrasScreenData::BioInfo, \
        ExtrasScreenData::CreditsStyle

KEX_DEFINE_TYPES(KEX_EXTRAS_TYPES)

void register_extras_screen_record_types()
{
    reflection::register_types<KEX_EXTRAS_TYPES>();
    // The type list carries no member marks, so BioInfo's mark on spriteRef is registered by its
    // own call.
    register_member_marks<ExtrasScreenData::BioInfo>();
}

void register_extras_screen_proto_types()
{
    register_proto_types<KEX_EXTRAS_TYPES>();
}
