/*
 * Keeps named banks in two lists, loaded and aside, and moves a bank between them as its load
 * count falls to zero or it is wanted again. Each move or addition ends in index, which rebuilds
 * the look-up tables from the loaded list alone. A pointer got from event is therefore good only
 * until the next such change.
 */
#include "sound_engine/bank_set.h"

#include <algorithm>

namespace Wwise::detail {

namespace {

template <class List>
auto find_named(List& list, std::string_view name)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.name == name; });
}

}  // namespace

bool BankSet::reuse(std::string_view name)
{
    if (const auto loaded = find_named(_loaded, name); loaded != _loaded.end()) {
        ++loaded->loads;
        return true;
    }
    const auto aside = find_named(_aside, name);
    if (aside == _aside.end()) return false;
    aside->loads = 1;
    // Only the owning pointer moves, so the bank keeps its address. It rejoins as the latest
    // loaded, and its events win over others of the same name.
    _loaded.push_back(std::move(*aside));
    _aside.erase(aside);
    index();
    return true;
}

void BankSet::add(std::string_view name, std::unique_ptr<bank::Bank> bank)
{
    if (reuse(name)) return;  // another thread loaded it meanwhile
    _loaded.push_back({std::string(name), std::move(bank), 1});
    index();
}

bool BankSet::release(std::string_view name)
{
    const auto loaded = find_named(_loaded, name);
    if (loaded == _loaded.end()) return false;
    // After two loads, the first release leaves a count of 1 and the bank in use; the second sets
    // it aside.
    if (--loaded->loads > 0) return true;
    _aside.push_back(std::move(*loaded));
    _loaded.erase(loaded);
    index();
    return true;
}

const BankSet::EventRef* BankSet::event(std::string_view name) const
{
    const auto found = _events.find(name);
    return found != _events.end() ? &found->second : nullptr;
}

size_t BankSet::memory_bytes() const
{
    size_t bytes = 0;
    for (const Held& held : _loaded) bytes += held.bank->memory_bytes();
    for (const Held& held : _aside) bytes += held.bank->memory_bytes();
    return bytes;
}

void BankSet::index()
{
    _events.clear();
    _tracks.clear();
    _bindings.clear();
    for (const Held& held : _loaded) {
        // For a repeated name the map keeps the earlier bank's text as key and takes the later
        // bank's event as value, so both banks must live until the next rebuild.
        for (const bank::Event& event : held.bank->events) _events[event.name] = {held.bank.get(), &event};
        for (const bank::MusicTrack& track : held.bank->tracks) _tracks.push_back({held.bank.get(), &track});
        for (const bank::VolumeBinding& binding : held.bank->bindings) _bindings.push_back(&binding);
    }
}

}  // namespace Wwise::detail
