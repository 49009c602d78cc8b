#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/DataFile.h"

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEPTHRUN_HAS_FLOCK 1
#endif

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    Release();
#ifdef DEPTHRUN_HAS_FLOCK
    // flock, not fcntl: its lock belongs to this open file, so no other descriptor of the
    // process that is closed (a reader of the same file) can drop it by accident.
    const int fd = DataFile::OpenRegular(folder / kFileName, O_RDWR | O_CREAT, error);
    if (fd < 0) return errno == EACCES || errno == EPERM || errno == EROFS ? Result::NotPermitted : Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) return Result::HeldByAnother;
        error = std::string("it cannot be locked: ") + std::strerror(cause);
        return Result::Failed;
    }
    fd_ = fd;
#else
    (void)folder;
    (void)error;
#endif
    held_ = true;
    return Result::Held;
}

bool DataFolderLock::InPlace([[maybe_unused]] const std::filesystem::path& folder) const {
    if (!held_) return false;
#ifdef DEPTHRUN_HAS_FLOCK
    struct stat held {};
    struct stat there {};
    if (::fstat(fd_, &held) != 0 || ::lstat((folder / kFileName).c_str(), &there) != 0) return false;
    return held.st_dev == there.st_dev && held.st_ino == there.st_ino;
#else
    return true;
#endif
}

void DataFolderLock::Release() {
#ifdef DEPTHRUN_HAS_FLOCK
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
#endif
    fd_ = -1;
    held_ = false;
}
