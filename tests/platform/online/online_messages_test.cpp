/*
 * Fixes the byte layout of the online messages and checks that they read back as what was written.
 * A message is boxed as its base type, so the bytes themselves must tell which kind to build on
 * reading. Some tests compare exact bytes, others just the order of the field numbers, which also
 * shows whether an unset field is left out.
 */
#include "platform/online/online_messages.h"

#include "schema/network_data.h"
#include "schema/replay_data.h"
#include "support/proto_fields.h"
#include "support/record_test.h"

#include <gtest/gtest.h>

namespace {

using namespace online;

class OnlineMessages : public RecordTest {
protected:
    // Takes two-digit hex pairs parted by one space, hence the stride of 3. An empty string gives
    // no bytes.
    static std::string bytes_of(const std::string& hex)
    {
        std::string bytes;
        for (size_t i = 0; i < hex.size(); i += 3) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }
};

TEST_F(OnlineMessages, TheStartMessageIsItsEmptyKindPartThenSenderAndLobby)
{
    auto message = std::make_shared<HostToClientStartGameJoinSequenceMessage>();
    message->messageSender.machineId = 5;
    message->messageSenderLobby.innerId = 9;
    const std::string bytes = written(box(std::static_pointer_cast<NetworkMessage>(message)));
    EXPECT_EQ(bytes, bytes_of("E2 01 00 0A 02 08 05 DA 01 02 08 09"));
    // Reading asks for the base type, so the cast below succeeds only if the kind part chose the
    // derived class.
    const auto read = unbox<std::shared_ptr<NetworkMessage>>(read_back(bytes, type_of<std::shared_ptr<NetworkMessage>>()));
    ASSERT_TRUE(std::dynamic_pointer_cast<HostToClientStartGameJoinSequenceMessage>(read));
    EXPECT_EQ(read->messageSenderLobby.innerId, 9u);
}

TEST_F(OnlineMessages, EveryKindRoundTrips)
{
    for (const Type* type : {type_of<ClientToHostGameJoinRequest>(), type_of<HostToClientGameJoinRequestResponse>(),
                             type_of<NewAllPlayerSlotsMessage>(), type_of<NewMetaGameGlobalStateMessage>(),
                             type_of<PlayerInputContextArrayMessage>(), type_of<PlayerUserDataMessage>(),
                             type_of<HostToClientStartGameJoinSequenceMessage>(), type_of<NetworkData_s>(),
                             type_of<ReplayData>(), type_of<OnlineFrame_s>()})
        expect_default_and_filled_round_trip(type);
}

TEST_F(OnlineMessages, AMessageWithoutAKindPartOrWithTheBaseFirstDoesNotRead)
{
    // Nothing at all, the base part alone, and the base part ahead of the kind: the last holds
    // both parts and fails by their order.
    for (const char* hex : {"", "0A 02 08 05", "0A 02 08 05 E2 01 00"}) {
        EXPECT_ANY_THROW(read_back(bytes_of(hex), type_of<std::shared_ptr<NetworkMessage>>())) << hex;
    }
}

TEST_F(OnlineMessages, AnInputMessageCarriesItsInputsAsRepeatedRecords)
{
    auto message = std::make_shared<PlayerInputContextArrayMessage>();
    message->inputArray.Add({0, 0});
    message->inputArray.Add({140, 32});
    message->firstFrameId = 79;
    message->playerId = 1;
    const std::string bytes = written(box(std::static_pointer_cast<NetworkMessage>(message)));
    // Kind 11: field 1 twice (both bytes written even when 0), then 2 to 6.
    EXPECT_EQ(bytes.substr(0, 14), bytes_of("5A 17 0A 04 08 00 10 00 0A 05 08 8C 01 10"));
}

TEST_F(OnlineMessages, TheEnvelopeWritesNoPayloadWhenItHasNone)
{
    NetworkData_s envelope{};
    envelope.dataSender.machineId = 3;
    // Field 2 is the payload: an array that was never set is left out, while one of length 0 is
    // written.
    EXPECT_EQ(field_numbers(written(box(envelope))), (std::vector<int32_t>{1, 3, 4, 5}));
    envelope.sentData = Array<uint8_t>(0);
    EXPECT_EQ(field_numbers(written(box(envelope))), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(OnlineMessages, AFreshReplayWritesFourEmptyInputListsAndNoFrames)
{
    auto replay = std::make_shared<ReplayData>();
    replay->globalState = std::make_shared<MetaGameGlobalState>();
    EXPECT_EQ(field_numbers(written(box(replay))), (std::vector<int32_t>{3, 5, 5, 5, 5, 6, 8}));
    OnlineFrame_s frame{};
    frame.simulationUpdateCount = 2;
    frame.targetLatency = 4;
    const std::string bytes = written(box(frame));
    // The update count 2 and the target latency 4 are the last two values written, in that order.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), bytes_of("58 02 60 04"));
}

}  // namespace
