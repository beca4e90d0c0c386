/*
 * Keeps one input list per player slot, indexed by frame, and converts a list to and from text as
 * space-separated decimal byte pairs. The frame counts and get_inputs reach the lists through
 * player_inputs, so a slot without a list counts as zero frames.
 */
#include "schema/replay_data.h"

#include "core/exceptions.h"

#include <charconv>
#include <limits>

namespace online {

namespace {

uint8_t read_input_byte(std::string_view piece)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops at the first non-digit, so the end test rejects "12x". A number too large
    // for unsigned leaves value at 0, which the range test alone would accept.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || value > 255)
        throw FormatException("Input byte is not a number from 0 to 255: \"" + std::string(piece) + "\"");
    return static_cast<uint8_t>(value);
}

}  // namespace

std::string ReplayData::PlayerInputs::yaml_serialize() const
{
    std::string text;
    for (const com_to_meta_game::PlayerFrameInputs_s& input : playerFrameInputList) {
        text += std::to_string(input.encodedStickAngle);
        text += ' ';
        text += std::to_string(input.encodedButtons);
        text += ' ';
    }
    return text;
}

// Pairs are appended, so inputs already in the list stay in front.
void ReplayData::PlayerInputs::yaml_deserialize(const std::string& text)
{
    std::string_view rest = text;
    std::string_view first;
    bool haveFirst = false;
    while (true) {
        const size_t space = rest.find(' ');
        const std::string_view piece = rest.substr(0, space);
        const bool last = space == std::string_view::npos;
        // "12 0 " splits into 12, 0 and an empty last piece, which is skipped. An empty piece
        // between two spaces is kept and throws once it is paired.
        if (!last || !piece.empty()) {
            if (haveFirst) {
                playerFrameInputList.Add({read_input_byte(first), read_input_byte(piece)});
                haveFirst = false;
            } else if (!last) {
                first = piece;
                haveFirst = true;
            }
        }
        if (last) break;
        rest.remove_prefix(space + 1);
    }
}

Array<std::shared_ptr<ReplayData::PlayerInputs>> ReplayData::new_player_inputs()
{
    Array<std::shared_ptr<PlayerInputs>> inputs(replayPlayerCount);
    for (int32_t i = 0; i < replayPlayerCount; ++i) inputs[i] = std::make_shared<PlayerInputs>();
    return inputs;
}

ReplayData::PlayerInputs* ReplayData::player_inputs(int32_t playerId) const
{
    if (playerInputs.is_null() || playerId < 0 || playerId >= playerInputs.Length()) return nullptr;
    return playerInputs[playerId].get();
}

int32_t ReplayData::MaxFrameCount() const
{
    int32_t longest = 0;
    for (int32_t i = 0; i < replayPlayerCount; ++i)
        if (const PlayerInputs* list = player_inputs(i); list && list->playerFrameInputList.Count() > longest)
            longest = list->playerFrameInputList.Count();
    return longest;
}

int32_t ReplayData::ConfirmedFrameCount(const std::array<bool, replayPlayerCount>& slotHasController) const
{
    // Starting at the maximum lets the first counted slot lower it. With lists of 120, 95 and 300
    // frames and controllers on the first and third slots only, the result is 120.
    int32_t shortest = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < replayPlayerCount; ++i) {
        if (!slotHasController[static_cast<size_t>(i)]) continue;
        const PlayerInputs* list = player_inputs(i);
        const int32_t count = list ? list->playerFrameInputList.Count() : 0;
        if (count < shortest) shortest = count;
    }
    return shortest;
}

bool ReplayData::get_inputs(int32_t playerId, int32_t frame, com_to_meta_game::PlayerFrameInputs_s& inputs) const
{
    // Reset before any return, so the caller holds neutral input even on false. With 100 stored
    // inputs, frame 99 is the last that succeeds.
    inputs = {};
    if (frame < 0) return true;
    const PlayerInputs* list = player_inputs(playerId);
    if (!list || frame >= list->playerFrameInputList.Count()) return false;
    inputs = list->playerFrameInputList[frame];
    return true;
}

}  // namespace online
