#include "platform/online/global_state.h"

namespace online {

namespace {

std::shared_ptr<MetaGameGlobalState>& current()
{
    static std::shared_ptr<MetaGameGlobalState> state = std::make_shared<MetaGameGlobalState>();
    return state;
}

}  // namespace

const std::shared_ptr<MetaGameGlobalState>& GlobalState()
{
    return current();
}

void set_GlobalState(std::shared_ptr<MetaGameGlobalState> state)
{
    current() = std::move(state);
}

}  // namespace online
