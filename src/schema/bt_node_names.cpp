// The labels the editor shows for the tree kinds that name what they check
// or perform.
#include "core/utils_text.h"
#include "persistence/type_of.h"
#include "schema/bt_composite_nodes.h"
#include "schema/bt_leaf_nodes.h"

#include <algorithm>
#include <string>

namespace {

// The declared name of an enumeration value; an undeclared value (bad data)
// shows as its number.
template <class E>
std::string value_name(E value)
{
    const auto& values = type_of<E>()->enumValues;
    const auto found = std::find_if(values.begin(), values.end(),
                                    [value](const EnumValue& v) { return v.value == static_cast<int64_t>(value); });
    return found != values.end() ? found->name.str() : std::to_string(static_cast<int64_t>(value));
}

}  // namespace

String BtDoMove::Name() const
{
    return moveName.is_null() ? String("null do move") : String("do " + moveName.str());
}

String BtCheckTargetDecorator::Name() const
{
    return String("check " + value_name(type));
}

String BtCheckPhase::Name() const
{
    return String("check phase " + value_name(comparison) + " " + std::to_string(phaseId));
}

String BtFunctionDecorator::Name() const
{
    if (!function) return String("null function decorator");
    const std::string kind = type_build::runtime_type<FunctionData>(*function)->fullName.str();
    return String("check " + utils::split_and_get(kind, '+', -1));
}
