#pragma once
// Two machines of one online game, each a Lockstep with its own stand-in
// game, joined by a seeded link that can lose, reorder and repeat packets.
// A tick of one machine runs the lockstep part of the program's tick in
// order: deliver what arrived, count the tick, schedule the local inputs,
// send one input window per local player, step. Inputs come from a seeded
// script per player and frame of scheduling, so runs repeat exactly.

#include "platform/online/lockstep.h"
#include "support/hashing_stepped_game.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

struct LinkFaults {
    double loss = 0;
    double reorder = 0;
    double duplicate = 0;
};

// One input message as it travels (the wire form is tested on its own).
struct InputPacket {
    int32_t playerId = 0;
    int32_t firstFrameId = 0;
    std::vector<com_to_meta_game::PlayerFrameInputs_s> inputs;
    int64_t sentTimestamp = 0;
    int64_t receivedTimestamp = 0;
};

class SeededLink {
public:
    explicit SeededLink(uint32_t seed, LinkFaults faults = {}) : _random(seed), _faults(faults) {}
    bool silent = false;  // the sending machine sends nothing

    void send(InputPacket packet)
    {
        if (silent || chance(_faults.loss)) return;
        if (chance(_faults.duplicate)) _queue.push_back(packet);
        if (!_queue.empty() && chance(_faults.reorder))
            _queue.insert(_queue.end() - 1, std::move(packet));
        else
            _queue.push_back(std::move(packet));
    }
    std::deque<InputPacket> take() { return std::exchange(_queue, {}); }

private:
    bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(_random) < p; }
    std::mt19937 _random;
    LinkFaults _faults;
    std::deque<InputPacket> _queue;
};

struct LockstepMachine {
    LockstepMachine(std::vector<int32_t> localPlayers, int32_t playerCount, int32_t randomSeed, uint32_t inputSeed)
        : local(std::move(localPlayers)), _inputSeed(inputSeed)
    {
        for (int32_t i = 0; i < playerCount; ++i) slots[static_cast<size_t>(i)].hasController = true;
        for (int32_t id : local) slots[static_cast<size_t>(id)].isLocal = true;
        lockstep.replay = std::make_shared<online::ReplayData>();
        lockstep.replay->stopwatchFrequency = 1000000000;
        game = std::make_shared<HashingSteppedGame>(randomSeed, 40000);
        lockstep.start(game);
    }

    online::Lockstep lockstep;
    std::shared_ptr<HashingSteppedGame> game;
    online::LockstepSlots slots{};
    std::vector<int32_t> local;
    std::string failure;  // a storing error, once one happened
    int64_t tickCount = 0;

    // The input a player presses at a tick: a seeded script.
    com_to_meta_game::PlayerFrameInputs_s pressed(int32_t playerId, int64_t tick) const
    {
        uint64_t x = (static_cast<uint64_t>(tick) << 8 | static_cast<uint64_t>(playerId)) ^ (static_cast<uint64_t>(_inputSeed) << 40);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8 | 1)};
    }

    void tick(SeededLink& inbox, SeededLink& outbox)
    {
        for (const InputPacket& packet : inbox.take()) {
            if (!failure.empty()) break;
            const List<com_to_meta_game::PlayerFrameInputs_s> inputs = List<com_to_meta_game::PlayerFrameInputs_s>::make();
            for (const auto& input : packet.inputs) inputs.Add(input);
            try {
                lockstep.store_received(packet.playerId, packet.firstFrameId, inputs, packet.sentTimestamp, packet.receivedTimestamp);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        lockstep.count_tick_without_input();
        online::FrameInputs inputs{};
        for (int32_t id : local) inputs[static_cast<size_t>(id)] = pressed(id, tickCount);
        const int64_t now = (tickCount + 1) * 16666667;
        lockstep.schedule(slots, inputs, now);
        for (int32_t id : local) {
            const List<com_to_meta_game::PlayerFrameInputs_s> window = List<com_to_meta_game::PlayerFrameInputs_s>::make();
            InputPacket packet;
            packet.playerId = id;
            packet.firstFrameId = lockstep.input_window(id, window);
            packet.inputs.assign(window.begin(), window.end());
            packet.sentTimestamp = lockstep.currentFrame.localTimestamp;
            packet.receivedTimestamp = lockstep.currentFrame.lastReceivedTimestamp;
            outbox.send(std::move(packet));
        }
        lockstep.step_online(slots);
        ++tickCount;
    }

private:
    uint32_t _inputSeed;
};
