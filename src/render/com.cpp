#include "render/com.h"

namespace com {
namespace {
GameDrawer* currentView = nullptr;
}  // namespace

GameDrawer* View() { return currentView; }
void set_current_view(GameDrawer* view) { currentView = view; }
bool SilentMode() { return currentView == nullptr; }

}  // namespace com
