/*
 * Fills the type registry and the protobuf model from the lists of all layers, then points
 * reflection's serialise, deserialise and deep-clone entries at thin functions that forward to the
 * model. Callers of reflection therefore need not know the model behind it. Registration has to be
 * complete before the entries are used.
 */
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_registration.h"
#include "_VuvoViduVer/MetaGame/program/program_record_registration.h"
#include "gameplay/gameplay_types.h"
#include "gui/gui_types.h"
#include "persistence/proto_types.h"
#include "persistence/record_types.h"
#include "persistence/standalone_type_model.h"
#include "schema/schema_types.h"
#include "platform/online/online_message_types.h"
#include "platform/store_registration.h"
#include "render/render_types.h"

namespace program {

void delegate_serialize(std::ostream& stream, const Object& obj)
{
    StandaloneTypeModel::serialize(stream, obj);
}

// Checks nothing itself: a null obj or type and the use of onFormatError are left to the model.
Object delegate_deserialize(Stream& stream, const Object& obj, const Type* type,
                            const reflection::ErrorCallback& onFormatError)
{
    return StandaloneTypeModel::deserialize(stream, obj, type, onFormatError);
}

Object delegate_deep_clone(const Object& obj)
{
    return StandaloneTypeModel::deep_clone(obj);
}

void install_serializer_delegates()
{
    // Bottom to top: each layer's list names only its own families.
    register_persistence_record_types();
    register_persistence_proto_types();
    register_schema_record_types();
    // The run-time GUI trees' records keep their place right after the schema's.
    register_gui_record_types();
    // Schema and GUI are interleaved, both record lists before both proto lists, where the other
    // layers register in pairs.
    register_schema_proto_types();
    register_gui_proto_types();
    register_store_record_types();
    register_store_proto_types();
    register_online_message_record_types();
    register_online_message_proto_types();
    register_all_render_record_types();
    register_all_render_proto_types();
    register_all_gameplay_record_types();
    register_all_gameplay_proto_types();
    register_game_mode_record_types();
    register_game_mode_proto_types();
    register_program_record_types();
    register_program_proto_types();
    // Stored last, so that a call through these entries finds every type above already registered.
    reflection::delegate_serialize = delegate_serialize;
    reflection::delegate_deserialize = delegate_deserialize;
    reflection::delegate_deep_clone = delegate_deep_clone;
}

}  // namespace program
