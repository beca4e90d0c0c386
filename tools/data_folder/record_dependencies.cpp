#include "data_folder/record_dependencies.h"

#include "core/utils_text.h"
#include "persistence/asset_ref.h"
#include "persistence/attributes.h"
#include "persistence/reflection.h"

#include <algorithm>
#include <utility>

namespace data_folder {

namespace {

using Dependencies = std::vector<std::pair<std::string, std::string>>;

void gather(const Object& obj, bool marked, Dependencies& found)
{
    if (obj.is_null() || reflection::is_primitive(obj.type())) return;
    const Type* type = obj.type();
    if (const std::optional<IAssetRef> reference = IAssetRef::of(obj)) {
        const std::string path = reference->Path().str();
        if (utils::is_null_or_whitespace(path)) return;
        std::pair<std::string, std::string> dependency{path,
                                                       reflection::get_full_name_without_namespace(reference->Type()).str()};
        if (std::find(found.begin(), found.end(), dependency) == found.end()) found.push_back(std::move(dependency));
        return;
    }
    if (reflection::is_list(type)) {
        const int32_t count = type->ops.count(obj.data());
        for (int32_t i = 0; i < count; ++i) gather(type->ops.get_at(obj.data(), i), marked, found);
        return;
    }
    for (const reflection::Member_s& member : reflection::get_member_array(obj, false)) {
        if (!marked && reflection::has_attribute<NoAssetLoadingDependencyAttribute>(member.AttributeProvider(), true))
            continue;
        gather(member.get_value(obj), marked, found);
    }
}

}  // namespace

data_container::DependencyEntry record_dependencies(const std::string& path, const std::string& kindName,
                                                    const Object& record, bool marked)
{
    data_container::DependencyEntry entry{path, kindName, {}};
    gather(record, marked, entry.dependencies);
    return entry;
}

}  // namespace data_folder
