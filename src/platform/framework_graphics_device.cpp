/*
 * Gives resources their one-time disposal and the check that guards their contents afterwards.
 */
#include "platform/framework_graphics_device.h"

#include "core/exceptions.h"

namespace fna {

void GraphicsResource::Dispose()
{
    // Sets the flag and reads its old value in one step, so release cannot run twice.
    if (_disposed.exchange(true)) return;
    release();
}

void GraphicsResource::check_not_disposed() const
{
    if (IsDisposed()) throw InvalidOperationException("Cannot access a disposed object.");
}

}  // namespace fna
