#pragma once
// Test records put into the asset cache under a path, in place of whatever
// the path held, and taken out again.

#include "core/string.h"
#include "persistence/asset_cache.h"
#include "persistence/type_of.h"

#include <memory>
#include <string>

namespace test_support {

template <class T>
void put_asset(const std::string& path, const std::shared_ptr<T>& record)
{
    asset_cache::remove_asset_object(String(path), type_of<T>());
    asset_cache::add_asset_object(String(path), type_of<T>(), box(record));
}

template <class T>
void drop_asset(const std::string& path)
{
    asset_cache::remove_asset_object(String(path), type_of<T>());
}

}  // namespace test_support
