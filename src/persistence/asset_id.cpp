/*
 * Hashing, text form and boxed comparison for asset identities, using path and type together.
 */
#include "persistence/asset_id.h"

#include "core/exceptions.h"
#include "persistence/type_of.h"

size_t AssetId_s::GetHashCode() const
{
    if (assetPath.is_null()) throw NullReferenceException();
    return std::hash<std::string_view>()(assetPath.view_or_empty()) * 31u ^ std::hash<const void*>()(type);
}

std::string AssetId_s::ToString() const
{
    return std::string(path_or_empty()) + ": " + (type != nullptr ? type->name.str() : std::string());
}

bool AssetId_s::Equals(const Object& other) const
{
    // The type test comes before the unbox, so a box of another type gives false.
    return !other.is_null() && other.type() == type_of<AssetId_s>() && Equals(unbox<AssetId_s>(other));
}
