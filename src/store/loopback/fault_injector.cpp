/*
 * Turns text such as "7,0.1,0,0.5" into fault settings, here seed 7, loss 0.1, reorder 0 and
 * duplicate 0.5, and seeds the injector's generator from them.
 */
#include "store/loopback/fault_injector.h"

#include "core/number_text.h"
#include "store/loopback/record_text.h"

#include <sstream>

namespace platform::loopback {

std::optional<FaultSettings> FaultSettings::parse(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    FaultSettings settings;
    if (parts.size() != 4 || !parse_u64(parts[0], settings.seed)) return std::nullopt;
    double* probabilities[] = {&settings.loss, &settings.reorder, &settings.duplicate};
    for (size_t i = 0; i < 3; ++i) {
        try {
            *probabilities[i] = number_text::parse_single(parts[i + 1]);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // A negated range test, so that NaN, for which both comparisons are false, is refused too.
        if (!(*probabilities[i] >= 0.0 && *probabilities[i] <= 1.0)) return std::nullopt;
    }
    return settings;
}

FaultInjector::FaultInjector(const FaultSettings& settings) : _settings(settings), _generator(settings.seed) {}

}  // namespace platform::loopback
