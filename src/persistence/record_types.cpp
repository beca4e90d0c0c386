#include "persistence/record_types.h"

#include "core/fix.h"
#include "persistence/reflection.h"

void register_all_record_types()
{
    // Core value records.
    reflection::register_types<Fix>();
}
