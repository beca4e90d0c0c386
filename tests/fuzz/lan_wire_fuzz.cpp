// libFuzzer target of the LAN store's wire readers: the first byte picks the
// reader (lobby announcement, or a packet between members), the rest is the
// datagram or packet. Whatever the bytes, no reader raises or reads out of
// bounds; what reads stays within its limits and is written back to the
// same bytes (so no two inputs read as one, and a reader takes nothing a
// writer would not make).

#include "fuzz_support.h"
#include "store/lan/lan_wire.h"

namespace {

using namespace platform::lan;

void expect_written_back(const Bytes& written, std::span<const uint8_t> input, const char* what)
{
    fuzz::check(written.size() == input.size() && std::equal(written.begin(), written.end(), input.begin()), what);
}

void read_announcement_bytes(std::span<const uint8_t> input)
{
    const auto read = read_announcement(input);
    if (!read) return;
    fuzz::check(read->memberCount >= 1 && read->memberCount <= read->memberLimit && read->memberLimit <= maxMembers,
                "an announcement with absurd counts read");
    fuzz::check(read->metadata.size() <= maxMetadataPairs, "an announcement with too many pairs read");
    const auto written = write_announcement(*read);
    fuzz::check(written.has_value(), "a read announcement does not write");
    expect_written_back(*written, input, "an announcement read as another");
}

void read_packet_bytes(std::span<const uint8_t> input)
{
    if (const auto hello = read_hello(input)) expect_written_back(write_hello(*hello), input, "a hello read as another");
    if (const auto state = read_lobby_state(input)) {
        fuzz::check(!state->members.empty() && state->members.size() <= static_cast<size_t>(maxMembers),
                    "a lobby with absurd members read");
        expect_written_back(write_lobby_state(*state), input, "a lobby read as another");
    }
    if (const auto refused = read_refused(input)) expect_written_back(write_refused(*refused), input, "a refusal read as another");
    if (const auto data = read_data(input)) {
        fuzz::check(data->payload.size() <= maxPayloadBytes, "an oversized payload read");
        const auto written = write_data(data->peer, data->channel, data->payload);
        fuzz::check(written.has_value(), "a read data packet does not write");
        expect_written_back(*written, input, "a data packet read as another");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::span<const uint8_t> input(data + 1, size - 1);
    try {
        if (data[0] & 1) read_announcement_bytes(input);
        else read_packet_bytes(input);
    } catch (const std::exception& error) {
        fuzz::finding(std::string("a reader raised: ") + error.what());
    }
    return 0;
}
