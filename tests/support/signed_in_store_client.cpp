/*
 * Swaps the platform layer's store client for a signed-in one or for none.
 */
#include "support/signed_in_store_client.h"

#include "platform/store_services.h"

#include <memory>

void sign_in_as(uint64_t user)
{
    platform::install_store_client(std::make_unique<SignedInStoreClient>(user));
    platform::isLoggedOn = true;
}

void sign_out()
{
    platform::install_store_client(nullptr);
}
