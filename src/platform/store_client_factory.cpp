/*
 * Creates no store client: the result is null for every folder.
 */
#include "platform/store_client_factory.h"

namespace platform {

std::unique_ptr<StoreClient> create_store_client_from_environment(const std::string& /*saveFolder*/)
{
    return nullptr;
}

}  // namespace platform
