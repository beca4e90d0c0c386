#pragma once
// The thin binding over the sound-engine wrapper (wwise_native.h) that the
// asset cache uses for sound banks. Bank names get their first character
// upper-cased ("a" to "z" only; the rest unchanged), so "core.bnk" and
// "Core.bnk" name one bank. A null or empty name does nothing and returns
// false. The result is the wrapper's (true: done); callers may ignore it.
//
// Threads: any (the wrapper serialises its calls).

#include "persistence/record.h"

#include <string>

namespace Wwise {

// Names the sound-bank kind in asset identities and the dependency table
// (the record type "Wwise+SoundBankDummyAsset"); never instantiated.
struct SoundBankDummyAsset {};

bool load_bank(const std::string& name);
bool unload_bank(const std::string& name);

}  // namespace Wwise

KEX_STRUCT(Wwise::SoundBankDummyAsset)
