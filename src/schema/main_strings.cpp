/*
 * Passes the key to the localization asset reached through the root's global assets record.
 */
#include "schema/main_strings.h"

#include "schema/global_assets_data.h"
#include "schema/localization_data.h"
#include "schema/main_root_content.h"

namespace main_ {

String get_string(const String& key)
{
    return get_Globals()->localization.get_strict()->get_string(key);
}

}  // namespace main_
