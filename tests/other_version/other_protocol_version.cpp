// Another version of the game for the lobby tests: this definition takes the
// place of the platform library's (which lives alone in its archive member,
// so the linker never pulls it), and every join request and response of this
// program carries another version text. Its lobby metadata keeps the
// product's "version", so it still lists the real program's lobbies.
#include "platform/online/protocol_version.h"

namespace online {

const char* protocol_version()
{
    return "release07";
}

}  // namespace online
