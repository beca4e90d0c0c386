/*
 * Turns the command-line words into a ProgramArguments value in one pass from left to right. A
 * switch that takes a value consumes the following word as well. Unknown words are skipped without
 * an error but not lost, as the complete list goes into the result for contains() to search.
 */
#include "_VuvoViduVer/MetaGame/program/program_arguments.h"

#include "core/exceptions.h"

#include <algorithm>
#include <charconv>

namespace program {

bool ProgramArguments::contains(const std::string& argument) const
{
    return std::find(all.begin(), all.end(), argument) != all.end();
}

ProgramArguments parse_arguments(std::vector<std::string> args)
{
    ProgramArguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i, so the loop never reads a value as a switch: "-data -safe" names a folder
        // "-safe" and leaves safe false.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw ArgumentException("The argument " + arg + " needs a value.", "args");
            return args[++i];
        };
        if (arg == "-console") {
            parsed.console = true;
        } else if (arg == "-safe") {
            parsed.safe = true;
        } else if (arg == "-headless") {
            parsed.headless = true;
        } else if (arg == "-frames") {
            const std::string& text = value();
            int64_t frames = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
            // The number must fill the whole word: for "12x" from_chars reads 12 but stops at the
            // x, so the word is refused.
            if (error != std::errc() || end != text.data() + text.size() || frames < 1)
                throw ArgumentException("-frames needs a whole number of frames above 0, not \"" + text + "\".", "args");
            parsed.frameLimit = frames;
        } else if (arg == "-data") {
            const std::string& text = value();
            if (text.empty()) throw ArgumentException("-data needs a folder.", "args");
            parsed.dataFolder = text;
        } else if (arg == "-fault") {
            const std::string& text = value();
            parsed.fault = deliberate_fault_named(text);
            if (!parsed.fault)
                throw ArgumentException("-fault needs one of " + std::string(deliberateFaultNames) + ", not \"" + text + "\".",
                                        "args");
        }
    }
    // Moved only after the loop, as arg and text refer into args until then.
    parsed.all = std::move(args);
    return parsed;
}

}  // namespace program
