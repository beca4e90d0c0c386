// The labels the editor shows for the tree kinds that name what they check
// or perform.
#include "core/utils_text.h"
#include "persistence/enum_value_name.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"

#include <string>

String BtDoMove::Name() const
{
    return moveName.is_null() ? String("null do move") : String("do " + moveName.str());
}

String BtCheckTargetDecorator::Name() const
{
    return String("check " + enum_value_name(type));
}

String BtCheckPhase::Name() const
{
    return String("check phase " + enum_value_name(comparison) + " " + std::to_string(phaseId));
}

String BtFunctionDecorator::Name() const
{
    if (!function) return String("null function decorator");
    const std::string kind = type_build::runtime_type<FunctionData>(*function)->fullName.str();
    return String("check " + utils::split_and_get(kind, '+', -1));
}
