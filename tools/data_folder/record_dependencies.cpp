/*
 * Walks one record by reflection and collects the (path, kind) pairs it needs loaded. The
 * recursion passes through members and lists, carrying the same flag and result list, and stops at
 * nulls, primitives and asset references.
 */
#include "data_folder/record_dependencies.h"

#include "core/utils_text.h"
#include "persistence/asset_ref.h"
#include "persistence/attributes.h"
#include "persistence/reflection.h"
#include "sound_engine/wwise.h"

#include <algorithm>
#include <utility>

namespace data_folder {

namespace {

using Dependencies = std::vector<std::pair<std::string, std::string>>;

// The kind counts in the comparison, so one path met under two kinds gives two entries. The linear
// search keeps the order of first meeting.
void add(const std::string& path, const std::string& kind, Dependencies& found)
{
    if (utils::is_null_or_whitespace(path)) return;
    std::pair<std::string, std::string> dependency{path, kind};
    if (std::find(found.begin(), found.end(), dependency) == found.end()) found.push_back(std::move(dependency));
}

void gather(const Object& obj, bool marked, Dependencies& found)
{
    if (obj.is_null() || reflection::is_primitive(obj.type())) return;
    const Type* type = obj.type();
    // Tested before lists and members, so a reference is recorded as a leaf and its own fields are
    // never walked.
    if (const std::optional<IAssetRef> reference = IAssetRef::of(obj)) {
        add(reference->Path().str(), reflection::get_full_name_without_namespace(reference->Type()).str(), found);
        return;
    }
    if (reflection::is_list(type)) {
        const int32_t count = type->ops.count(obj.data());
        for (int32_t i = 0; i < count; ++i) gather(type->ops.get_at(obj.data(), i), marked, found);
        return;
    }
    for (const reflection::Member_s& member : reflection::get_member_array(obj, false)) {
        // This skips the whole member, with everything nested under it, and comes before the bank
        // test, so an excluded bank is left out too.
        if (!marked && reflection::has_attribute<NoAssetLoadingDependencyAttribute>(member.AttributeProvider(), true))
            continue;
        const Object value = member.get_value(obj);
        // Banks are handled here because their names are plain text, which carries no asset
        // reference for the recursive walk to find.
        if (reflection::has_attribute<WwiseBankAttribute>(member.AttributeProvider(), true)) {
            // A sound bank named by text loads with its record.
            if (!value.is_null() && value.type() == type_of<String>()) add(unbox<String>(value).str(), sound_bank_kind(), found);
            continue;
        }
        gather(value, marked, found);
    }
}

}  // namespace

const std::string& sound_bank_kind()
{
    // Built once, on the first call, and kept for the program's life, so the returned reference
    // stays valid.
    static const std::string name =
        reflection::get_full_name_without_namespace(type_of<Wwise::SoundBankDummyAsset>()).str();
    return name;
}

data_container::DependencyEntry record_dependencies(const std::string& path, const std::string& kindName,
                                                    const Object& record, bool marked)
{
    data_container::DependencyEntry entry{path, kindName, {}};
    gather(record, marked, entry.dependencies);
    return entry;
}

}  // namespace data_folder
