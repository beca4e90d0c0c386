/*
 * Steps store clients in rounds until a condition holds or the rounds run out.
 */
#include "support/loopback_store.h"

#include <chrono>
#include <thread>

bool pump_until(std::initializer_list<platform::StoreClient*> clients, const std::function<bool()>& done, int32_t rounds)
{
    for (int32_t round = 0; round < rounds; ++round) {
        if (done()) return true;
        for (platform::StoreClient* client : clients) {
            client->run_callbacks();
            client->update_networking();
        }
        // Rounds 0 to 2 run without a pause.
        if (round > 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Catches a condition met by the last round's work.
    return done();
}
