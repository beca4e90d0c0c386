#pragma once
// Registration of the physical-object family (the base, the level-object
// instances, pickups and the run-time robot) in the registry and the
// protobuf type model; called once each from the gameplay layer's start-up
// lists, after the render layer's (a pickup is a kind of animated sprite).

void register_object_instance_record_types();
void register_object_instance_proto_types();
