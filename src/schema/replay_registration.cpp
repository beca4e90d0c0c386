/*
 * Names the replay types once in a macro, so the definitions and both registrations cover the same
 * set; a type added there reaches all three.
 */
#include "schema/replay_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/replay_data.h"

#define KEX_REPLAY_TYPES online::ReplayData, online::ReplayData::PlayerInputs, online::OnlineFrame_s

KEX_DEFINE_TYPES(KEX_REPLAY_TYPES)

void register_replay_record_types()
{
    reflection::register_types<KEX_REPLAY_TYPES>();
}

void register_replay_proto_types()
{
    register_proto_types<KEX_REPLAY_TYPES>();
}
