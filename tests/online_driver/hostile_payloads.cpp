/*
 * Makes the serialised envelopes that a hostile member sends to the host. Mix::envelope_to_host
 * sets up a Maker for each call, which picks a message kind, fills it with a blend of plausible
 * and out-of-range values, serialises it, sometimes damages the bytes and wraps them in a
 * NetworkData_s. Damage can thus sit in the message's values, in its bytes or in the envelope
 * around it. The generator is all that changes from one call to the next, so the order of the
 * picks decides what a seed produces.
 */
#include "hostile_payloads.h"

#include "persistence/serialization_entry_points.h"
#include "platform/online/online_messages.h"
#include "platform/online/protocol_version.h"
#include "schema/network_data.h"

namespace hostile_payloads {

namespace {

using namespace online;

// The message mix over the caller's generator.
class Maker {
public:
    Maker(uint64_t lobby, uint64_t user, std::mt19937_64& random) : _lobby(lobby), _user(user), _random(random) {}

    static Bytes serialised(const Object& record)
    {
        const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(record);
        return Bytes(bytes.begin(), bytes.end());
    }

    // The stated length is passed apart from the payload so that the two can disagree.
    static Bytes envelope(const Bytes& payload, int32_t statedLength)
    {
        Array<uint8_t> data(static_cast<int32_t>(payload.size()));
        std::copy(payload.begin(), payload.end(), data.data());
        return serialised(box(NetworkData_s{MachineId_s{hostUser}, data, statedLength, 1, 2}));
    }

    std::shared_ptr<InternalAllPlayerSlots> slots()
    {
        auto table = std::make_shared<InternalAllPlayerSlots>();
        // Two times in three the table has 4 slots; otherwise 0 to 5, so empty and overlong tables
        // both occur.
        const int32_t length = pick(3) == 0 ? pick(6) : 4;
        table->slotArray = Array<std::shared_ptr<InternalPlayerSlot>>(length);
        for (auto& slot : table->slotArray) {
            // About one slot in eight stays null.
            if (pick(8) == 0) continue;
            slot = std::make_shared<InternalPlayerSlot>();
            slot->type = static_cast<PlayerSlotTypeEnum>(pick(3));
            // No machine, the sender itself, the host or another member, paired below with
            // controllers on both sides of zero, so a slot may claim a machine that is not the
            // sender's.
            const uint64_t machines[] = {0, _user, hostUser, honestUser};
            const int32_t controllers[] = {-1, 0, 4, 5, 1000, -7};
            slot->machineAndController = std::make_shared<MachineControllerPair>(MachineId_s{machines[pick(4)]}, controllers[pick(6)]);
            slot->gameplayStatus = static_cast<GameplayStatusEnum>(pick(2));
        }
        return table;
    }

    std::shared_ptr<MetaGameGlobalState> state()
    {
        auto made = std::make_shared<MetaGameGlobalState>();
        made->playerArray = Array<PlayerState_s>(pick(6));
        for (auto& player : made->playerArray) {
            // Gives -1 to 2, and the palette below -1 to 3; the player array itself may be empty.
            player.innerPlayableIndex = pick(4) - 1;
            player.playablePalette = pick(5) - 1;
        }
        made->set_SessionMode(static_cast<SessionModeEnum>(pick(2)));
        made->set_SessionId(pick(5));
        return made;
    }

    // A message of any kind, with values a peer should never send.
    std::shared_ptr<NetworkMessage> message()
    {
        std::shared_ptr<NetworkMessage> made;
        // Picks 0 to 6; 6 has no case of its own and lands in default.
        switch (pick(7)) {
        case 0: made = std::make_shared<HostToClientStartGameJoinSequenceMessage>(); break;
        case 1: {
            auto request = std::make_shared<ClientToHostGameJoinRequest>();
            // One request in five carries no slot table at all, and one in four a fixed version
            // string in place of protocol_version().
            request->allPlayerSlots = pick(5) ? slots() : nullptr;
            request->version = pick(4) ? String(protocol_version()) : String("release07");
            made = request;
            break;
        }
        case 2: {
            auto response = std::make_shared<HostToClientGameJoinRequestResponse>();
            response->returnCode = static_cast<HostToClientGameJoinRequestResponse::ErrorCode>(pick(4));
            response->globalState = state();
            response->version = String(protocol_version());
            made = response;
            break;
        }
        case 3: {
            auto table = std::make_shared<NewAllPlayerSlotsMessage>();
            table->slots = slots();
            made = table;
            break;
        }
        case 4: {
            auto carried = std::make_shared<NewMetaGameGlobalStateMessage>();
            carried->metaGameState = state();
            made = carried;
            break;
        }
        case 5: {
            auto inputs = std::make_shared<PlayerInputContextArrayMessage>();
            // 0 to 39 inputs, so the message may carry none.
            for (int32_t i = pick(40); i > 0; --i) inputs->inputArray.Add({static_cast<uint8_t>(pick(256)), 1});
            // A negative first frame one time in three, otherwise 0 to 99999. The player id below
            // runs from -1 to 5.
            inputs->firstFrameId = pick(3) == 0 ? -5 : pick(100000);
            inputs->sessionId = pick(3);
            inputs->playerId = pick(7) - 1;
            made = inputs;
            break;
        }
        default: {
            auto user = std::make_shared<PlayerUserDataMessage>();
            user->playerUserData = std::make_shared<PlayerUserData>();
            user->playerUserData->menuEntryId = pick(3) == 0 ? -7 : pick(50);
            user->playerUserData->menuEvent = static_cast<PlayerUserData::MenuEventEnum>(pick(7));
            // Half the time the device is said to be the host's; the controller runs from -2 to 6.
            user->playerDevice = std::make_shared<MachineControllerPair>(MachineId_s{pick(2) ? _user : hostUser}, pick(9) - 2);
            made = user;
            break;
        }
        }
        // Set after the switch, so it applies to every kind. _user stands twice among the five:
        // two messages in five name their real sender, the others the host, another member or 0.
        // One in six also names the next lobby's id.
        const uint64_t senders[] = {_user, _user, hostUser, honestUser, 0};
        made->messageSender = MachineId_s{senders[pick(5)]};
        made->messageSenderLobby = LobbyId_s(pick(6) ? _lobby : _lobby + 1);
        return made;
    }

    Bytes envelope_to_host()
    {
        Bytes payload = serialised(box(message()));
        // Cases 0 to 3 each spoil something; the other five of the nine picks send the message
        // whole.
        switch (pick(9)) {
        case 0: {                                                                   // an envelope cut short
            const Bytes whole = envelope(payload, static_cast<int32_t>(payload.size()));
            // The cut is at most one byte below the full size, so the envelope is never complete
            // and may be empty.
            return Bytes(whole.begin(), whole.begin() + pick(static_cast<int32_t>(whole.size())));
        }
        case 1:                                                                     // a length that lies
            // Off by -4 to 4: a 100-byte payload is stated as 96 to 104. An offset of 0 is among
            // them, so some of these are true.
            return envelope(payload, static_cast<int32_t>(payload.size()) + pick(9) - 4);
        case 2: {                                                                   // a message cut short
            // Keeps anything from 0 bytes to the whole message; an empty result gets one byte so
            // that the payload is never empty.
            payload.resize(static_cast<size_t>(pick(static_cast<int32_t>(payload.size()) + 1)));
            if (payload.empty()) payload.push_back(0xE2);
            break;
        }
        // Overwrites 1 to 4 bytes at random places, which may coincide or receive the value they
        // had. The payload must not be empty here, as pick cannot take 0.
        case 3:                                                                     // bytes changed (unknown
            for (int32_t flips = 1 + pick(4); flips > 0; --flips)                  // kinds, enumerations...)
                payload[static_cast<size_t>(pick(static_cast<int32_t>(payload.size())))] = static_cast<uint8_t>(pick(256));
            break;
        default: break;                                                             // a whole message
        }
        // The size is taken after the damage, so the envelope states the true length of a spoilt
        // payload and only the message inside is wrong.
        return envelope(payload, static_cast<int32_t>(payload.size()));
    }

private:
    // Gives 0 to below - 1; below must be positive, since it is the divisor.
    int32_t pick(int32_t below) { return static_cast<int32_t>(_random() % static_cast<uint64_t>(below)); }

    uint64_t _lobby;
    uint64_t _user;
    // Held by reference, so picks made here move the caller's generator on. A copy would start
    // each new Maker from the same state and repeat the same envelope.
    std::mt19937_64& _random;
};

}  // namespace

Bytes Mix::envelope_to_host() { return Maker(_lobby, _user, _random).envelope_to_host(); }

}  // namespace hostile_payloads
