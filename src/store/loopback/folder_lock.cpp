/*
 * Opens or creates the folder's .lock file and waits for an exclusive flock on it; on failure the
 * descriptor stays -1 and held() is false.
 */
#include "store/loopback/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::loopback {

FolderLock::FolderLock(const std::string& folder)
{
    _fd = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) return;
    // A signal can interrupt the wait, which is then started again.
    int result;
    do result = ::flock(_fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(_fd);
        _fd = -1;
    }
}

FolderLock::~FolderLock()
{
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace platform::loopback
