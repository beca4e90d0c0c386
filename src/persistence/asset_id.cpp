#include "persistence/asset_id.h"

#include "core/exceptions.h"

size_t AssetId_s::GetHashCode() const
{
    if (!assetPath) throw NullReferenceException();
    return std::hash<std::string>()(*assetPath) * 31u ^ std::hash<const void*>()(type);
}

std::string AssetId_s::ToString() const
{
    return path_or_empty() + ": " + (type != nullptr ? asset_type_name(type) : std::string());
}

const std::string& AssetId_s::path_or_empty() const
{
    static const std::string empty;
    return assetPath ? *assetPath : empty;
}
