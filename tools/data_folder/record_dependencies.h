#pragma once
// What one record of the data folder needs loaded with it: the assets its
// references name and the sound banks its members marked WwiseBank name,
// reached through its members, lists and arrays (a
// reference is not followed into the asset it names: that asset's own entry
// lists what it needs). The loading walk follows these entries from the
// roots it is given, so a sprite's entry naming its textures is what lets a
// loading screen bring a fighter's textures in before the fight.
// `marked` is the walk that also takes the references marked as no loading
// dependency (the "dependencies" record's second list). Missing and blank
// references are left out; each asset appears once, in the order first met.
//
// Needs the record model installed. Threads: any.

#include "persistence/data_container_writer.h"
#include "persistence/type.h"

#include <string>

namespace data_folder {

// The kind a sound bank's dependency carries.
const std::string& sound_bank_kind();

data_container::DependencyEntry record_dependencies(const std::string& path, const std::string& kindName,
                                                    const Object& record, bool marked);

}  // namespace data_folder
