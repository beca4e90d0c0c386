#pragma once
// The table through which FunctionData::execute reaches the body of each
// command kind, keyed by the kind's number (the subclass tag it is stored
// under). The bodies read and change the running game, which lives above
// this folder, so the program fills the table at start-up and the records
// here stay plain data. A kind without a body raises
// NotImplementedException naming the kind when run.
//
// Threads: installed once on the main thread before any game runs; read
// without a lock by every thread that steps a game.

#include <array>
#include <cstdint>

class FunctionData;
struct FunctionContext_s;

namespace function_kinds {

// The largest kind number; 9, 35 and 112 name no kind.
constexpr int32_t MaxKindId = 116;

using Execute = void (*)(FunctionData& function, FunctionContext_s& context);
using Table = std::array<Execute, MaxKindId + 1>;

// The body of a kind number, or none (also for a number outside the table).
Execute get(int32_t kindId);
// The installed table.
const Table& table();
// Start-up only, on the main thread, before any game runs.
void install(const Table& table);

}  // namespace function_kinds
