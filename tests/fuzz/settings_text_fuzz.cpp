// libFuzzer target of the settings text reader ("Config.txt"): every input
// is read as the file's bytes into the program's settings record
// (Configuration) made with its defaults, the way the shell reads the file. The reader either applies the lines or stops at a
// reading error. What it read is written again by the settings writer and
// read into fresh defaults: from then on the text must not change.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "fuzz_support.h"
#include "persistence/settings_text.h"
#include "persistence/type_of.h"
#include "schema/configuration.h"

namespace {

std::string text_of(const std::shared_ptr<Configuration>& settings)
{
    std::string text;
    simple_serializer::rec_serialize(text, box(settings), "");
    return text;
}

// The text of fresh defaults after reading `bytes`.
std::string reread(const std::string& bytes)
{
    const auto settings = std::make_shared<Configuration>();
    simple_serializer::deserialize_bytes(box(settings), bytes);
    return text_of(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        program::install_serializer_delegates();
        return true;
    }();
    (void)installed;
    const auto settings = std::make_shared<Configuration>();
    fuzz::read_or_refuse([&] { simple_serializer::deserialize_bytes(box(settings), std::string(data, data + size)); });
    // Lines read before an error stay applied, as in the shell.
    std::string written;
    if (!fuzz::read_or_refuse([&] { written = text_of(settings); })) return 0;
    const std::string once = reread(written);
    fuzz::check(reread(once) == once, "the settings text changed when written and read again");
    return 0;
}
