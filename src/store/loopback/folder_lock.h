#pragma once
// An exclusive advisory lock (flock) on "<folder>/.lock", held for the
// object's life, for read-modify-write of the files in that folder by any
// number of processes. Blocks until the lock is free; callers keep it for a
// few file operations only.

#include <string>

namespace platform::loopback {

class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace platform::loopback
