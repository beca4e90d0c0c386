#pragma once
// Seeded packet faults under the loopback transport: each datagram leaving
// a client (data and acknowledgements alike) may be lost, duplicated, or held
// back and sent after the next one (reordered). The same seed and the same
// sends give the same faults. Off by default.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace platform::loopback {

struct FaultSettings {
    uint64_t seed = 0;
    double loss = 0.0;
    double reorder = 0.0;
    double duplicate = 0.0;

    bool active() const { return loss > 0.0 || reorder > 0.0 || duplicate > 0.0; }
    // "seed,loss,reorder,duplicate"; nothing when malformed or a probability
    // lies outside 0 to 1.
    static std::optional<FaultSettings> parse(const std::string& text);
};

class FaultInjector {
public:
    explicit FaultInjector(const FaultSettings& settings);

    struct Datagram {
        uint16_t port = 0;
        std::vector<uint8_t> bytes;
    };
    // The datagrams to put on the wire now for one send, in order (none, one
    // or two; a held one comes after the next).
    template <class SendFn>
    void send(uint16_t port, std::span<const uint8_t> bytes, SendFn&& sendNow)
    {
        if (!_settings.active()) {
            sendNow(port, bytes);
            return;
        }
        if (roll(_settings.loss)) return;
        if (!_held && roll(_settings.reorder)) {
            _held = Datagram{port, std::vector<uint8_t>(bytes.begin(), bytes.end())};
            return;
        }
        sendNow(port, bytes);
        if (roll(_settings.duplicate)) sendNow(port, bytes);
        if (_held) {
            const Datagram held = std::move(*_held);
            _held.reset();
            sendNow(held.port, std::span<const uint8_t>(held.bytes));
        }
    }

private:
    bool roll(double probability) { return probability > 0.0 && _uniform(_generator) < probability; }

    FaultSettings _settings;
    std::mt19937_64 _generator;
    std::uniform_real_distribution<double> _uniform{0.0, 1.0};
    std::optional<Datagram> _held;
};

}  // namespace platform::loopback
