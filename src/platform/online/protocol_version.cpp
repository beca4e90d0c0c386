// Alone in its file: see protocol_version.h.
#include "platform/online/protocol_version.h"

namespace online {

const char* protocol_version()
{
    return "release08";
}

}  // namespace online
