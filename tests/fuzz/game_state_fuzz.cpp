// libFuzzer target of the running game's records as peers, replays and
// dumps carry them: the first byte picks the root (even: GameState, odd:
// MetaGameGlobalState, whose player entries travel in replays and online
// messages), the rest is the message. Reading reaches every run-time family
// (levels, characters, controllers, states, behaviour trees, objects,
// pickups, robots, player entries) and ends with a record or one of the
// documented reading errors; a record read is written and read again and
// must settle. Anything else is a finding.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "fuzz_support.h"
#include "gameplay/game_state.h"
#include "gameplay/state_hash.h"
#include "persistence/standalone_type_model.h"
#include "schema/meta_game_global_state.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        program::install_serializer_delegates();
        return true;
    }();
    (void)installed;
    if (size < 1) return 0;
    const ::Type* const root = data[0] % 2 ? type_of<MetaGameGlobalState>() : type_of<GameState>();
    Object record;
    if (!fuzz::read_or_refuse([&] {
            record = StandaloneTypeModel::deserialize(std::span<const uint8_t>(data + 1, size - 1), Object(), root);
        }))
        return 0;
    const Object settled = fuzz::settled_record(record, root);
    // A read state is one the determinism checks can copy and hash.
    fuzz::check(record_hash(reflection::deep_clone(settled)) == record_hash(settled), "a copy hashes differently");
    return 0;
}
