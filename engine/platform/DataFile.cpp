/*
 * Opens regular files only, and clears whatever else stands at the path out of the way.
 * OpenRegular tries OpenOnce; if that reports an odd entry, MoveAside renames it and one second
 * try follows. WriteAll then sends bytes to the descriptor. Without POSIX calls, OpenRegular and
 * WriteAll just fail.
 */
#include "engine/platform/DataFile.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEPTHRUN_HAS_POSIX_FILES 1
#endif

namespace fs = std::filesystem;

fs::path DataFile::MoveAside(const fs::path& file, std::error_code& ec) {
    fs::path aside = file;
    aside += ".unreadable";
    // A dangling link counts as taken too: nothing earlier is overwritten.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        // Built from file again each time, so suffixes do not pile up: with a.unreadable taken,
        // a.unreadable.1 is tried, then a.unreadable.2.
        aside = file;
        aside += ".unreadable." + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    return aside;
}

std::string DataFile::OddKind(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself; status would describe its target instead.
    switch (fs::symlink_status(file, ec).type()) {
        case fs::file_type::symlink: return "a symbolic link";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::character:
        case fs::file_type::block: return "a device";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::directory: return "a folder";
        default: return "";
    }
}

#ifdef DEPTHRUN_HAS_POSIX_FILES

namespace {

// The descriptor of `file` when it is a regular file; -1 with `errno` or `odd` set otherwise.
int OpenOnce(const fs::path& file, int flags, bool& odd) {
    odd = false;
    // O_NONBLOCK: opening a FIFO for writing fails at once (ENXIO) instead of waiting for a
    // reader; O_NOFOLLOW: a link fails (ELOOP) instead of being followed.
    const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Only an odd entry gets moved aside by the caller, so it must be told apart from an
        // ordinary failure to open.
        odd = errno == ELOOP || errno == ENXIO || errno == EISDIR || !DataFile::OddKind(file).empty();
        return -1;
    }
    struct stat st {};
    // Some odd kinds open without error, such as a FIFO that already has a reader, so the
    // descriptor is checked too.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        odd = true;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // a regular file: plain writes
    return fd;
}

}  // namespace

int DataFile::OpenRegular(const fs::path& file, int flags, std::string& error) {
    bool odd = false;
    int fd = OpenOnce(file, flags, odd);
    if (fd >= 0) return fd;
    if (!odd) {
        // Building the message may change errno, so it is kept and put back for the caller.
        const int cause = errno;
        error = std::string("it cannot be opened: ") + std::strerror(cause);
        errno = cause;
        return -1;
    }
    const std::string kind = OddKind(file);
    const std::string what = kind.empty() ? std::string("not a regular file") : kind + ", not a regular file";
    std::error_code ec;
    const fs::path aside = MoveAside(file, ec);
    if (ec) {
        error = "it is " + what + " and cannot be moved aside (" + ec.message() + ")";
        return -1;
    }
    Log::Error(file.string() + " was " + what + "; it was moved to " + aside.string() + ".");
    // The old entry is gone from the path, so this succeeds only if flags include O_CREAT.
    fd = OpenOnce(file, flags, odd);
    if (fd < 0) error = odd ? "it is not a regular file" : std::string("it cannot be opened: ") + std::strerror(errno);
    return fd;
}

bool DataFile::WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // A write may take only part: if 4 of 10 bytes went, the next call starts at offset 4 and
        // asks for 6.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

#else

int DataFile::OpenRegular(const fs::path& file, int, std::string& error) {
    error = "it cannot be opened here: " + file.string();
    return -1;
}

bool DataFile::WriteAll(int, const std::string&) {
    errno = ENOSYS;
    return false;
}

#endif
