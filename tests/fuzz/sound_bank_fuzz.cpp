// libFuzzer target of the sound bank reader: every input is a ".bnk" file of
// the data folder as a damaged or hostile folder may hold it. Reading never
// throws; a refused bank says why; a bank read is one the engine can play
// without a check of its own: every node names only earlier nodes and
// existing sounds, every played node exists, every sound has whole frames,
// and writing it back gives the very bytes read.

#include "fuzz_support.h"
#include "sound_engine/sound_bank_reader.h"
#include "sound_engine/sound_bank_writer.h"

#include <algorithm>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<Wwise::bank::Bank> bank = Wwise::bank::read_bank(bytes, error);
    if (!bank) {
        fuzz::check(!error.empty(), "a refused bank without a reason");
        return 0;
    }
    using Wwise::bank::Node;
    for (size_t i = 0; i < bank->nodes.size(); ++i) {
        const Node& node = bank->nodes[i];
        if (node.kind == Node::Kind::sound) fuzz::check(node.sound < bank->sounds.size(), "a node names no sound");
        for (const uint32_t child : node.children) fuzz::check(child < i, "a child node after its parent");
        for (const auto& entry : node.cases) fuzz::check(entry.node < i, "a case node after its switch");
        fuzz::check(node.fallback == Wwise::bank::noNode || node.fallback < i, "a fallback after its switch");
    }
    for (const auto& event : bank->events)
        for (const auto& action : event.actions)
            if (action.kind == Wwise::bank::Action::Kind::play) fuzz::check(action.node < bank->nodes.size(), "a played node that is not there");
    for (const auto& sound : bank->sounds)
        fuzz::check(!sound.samples.empty() && sound.samples.size() % sound.channels == 0, "a sound of no whole frames");
    const std::vector<uint8_t> again = Wwise::bank::write_bank(*bank);
    fuzz::check(again.size() == size && std::equal(again.begin(), again.end(), data), "the bank does not write back as read");
    return 0;
}
