// The standalone form of asset paths, and its rewrite of every asset
// reference inside a record.

#include "persistence/asset_cache.h"

#include "core/utils_text.h"
#include "persistence/asset_ref.h"
#include "persistence/reflection.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace asset_cache {

std::string convert_asset_path_to_standalone(std::string_view path)
{
    // utils::to_lower changes only "A"-"Z"; the capital forms of the accented
    // letters are folded here too, so "Café Été" and "café été" meet.
    static const std::pair<std::string_view, char> folded[] = {
        {"\u00E9", 'e'}, {"\u00E8", 'e'}, {"\u00EA", 'e'}, {"\u00C9", 'e'}, {"\u00C8", 'e'},
        {"\u00CA", 'e'}, {"\u00E0", 'a'}, {"\u00C0", 'a'}, {"\u00E7", 'c'}, {"\u00C7", 'c'},
    };
    const std::string lower = utils::to_lower(path);
    std::string out;
    out.reserve(lower.size());
    for (size_t i = 0; i < lower.size();) {
        const std::string_view rest = std::string_view(lower).substr(i);
        const auto letter = std::find_if(std::begin(folded), std::end(folded),
                                         [&](const auto& f) { return rest.starts_with(f.first); });
        if (letter != std::end(folded)) {
            out += letter->second;
            i += letter->first.size();
        } else {
            out += lower[i] == ' ' ? '_' : lower[i];
            ++i;
        }
    }
    return out;
}

void convert_all_asset_refs_to_standalone_path(const Object& obj)
{
    if (obj.is_null() || reflection::is_primitive(obj.type())) return;
    const Type* type = obj.type();
    if (reflection::is_list(type)) {
        // Elements are written back: a value element is a copy.
        const int32_t count = type->ops.count(obj.data());
        for (int32_t i = 0; i < count; ++i) {
            const Object element = type->ops.get_at(obj.data(), i);
            convert_all_asset_refs_to_standalone_path(element);
            type->ops.set_at(obj.data(), i, element);
        }
        return;
    }
    if (const std::optional<IAssetRef> reference = IAssetRef::of(obj)) {
        reference->set_Path(String(convert_asset_path_to_standalone(reference->Path().str())));
        return;
    }
    for (const reflection::Member_s& member : reflection::get_member_array(obj, false)) {
        const Object value = member.get_value(obj);
        convert_all_asset_refs_to_standalone_path(value);
        member.set_value(obj, value);
    }
}

}  // namespace asset_cache
