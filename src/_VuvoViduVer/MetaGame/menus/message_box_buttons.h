#pragma once
// MessageBoxScreen+ButtonsEnum: which answers a message box offers. Kept
// apart so that the base screen can open boxes without the box's header.

#include <cstdint>

namespace program {

enum class MessageBoxButtonsEnum : int32_t { ok = 0, okCancel = 1, yesNo = 2 };

}  // namespace program
