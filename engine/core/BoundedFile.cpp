/*
 * Reads a file into memory up to a byte limit and reports failures as a status with a readable
 * reason. On POSIX systems it opens first and then checks type and size on the descriptor;
 * elsewhere it checks the path and reads through a stream. Both ways read up to one byte past the
 * limit, so that content of exactly the permitted size can be told from content that is too long.
 */
#include "engine/core/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEPTHRUN_HAS_POSIX_FILES 1
#endif

namespace {

BoundedFile::Result Fault(BoundedFile::Status status, std::string reason, int error = 0) {
    BoundedFile::Result result;
    result.status = status;
    result.reason = std::move(reason);
    result.error = error;
    return result;
}

BoundedFile::Result TooLarge(std::size_t maxBytes) {
    return Fault(BoundedFile::Status::TooLarge, "it is larger than " + BoundedFile::SizeText(maxBytes));
}

#ifdef DEPTHRUN_HAS_POSIX_FILES

const char* TypeName(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// Closes the descriptor when it goes.
struct Descriptor {
    // Covers the early returns in Read. Their errno values are copied into the result before this
    // closes the file.
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

#endif

}  // namespace

// 2097152 gives "2 MB", while 1048577 is no whole number of mebibytes and gives "1048577 bytes".
std::string BoundedFile::SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MB";
    return std::to_string(bytes) + " bytes";
}

BoundedFile::Result BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes, Kind kind) {
#ifdef DEPTHRUN_HAS_POSIX_FILES
    // Without O_NONBLOCK, opening a FIFO waits for a writer, forever if none comes.
    const bool regular = kind != Kind::AnyFile;
    const int flags = O_RDONLY | O_CLOEXEC | (regular ? O_NONBLOCK : 0) | (kind == Kind::RegularNoLinks ? O_NOFOLLOW : 0);
    Descriptor d{::open(file.c_str(), flags)};
    if (d.fd < 0) {
        // ENOTDIR means that a part of the path leading to the file is not a folder, so the file
        // cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return Fault(Status::Missing, "there is no such file");
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link. For the
        // other kinds ELOOP means too many links to follow, which is reported as Failed below.
        if (errno == ELOOP && kind == Kind::RegularNoLinks) {
            return Fault(Status::NotRegular, "it is a symbolic link, not a regular file");
        }
        return Fault(Status::Failed, std::string("it cannot be opened: ") + std::strerror(errno), errno);
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer holds for the file being read even if
    // the path is replaced meanwhile.
    if (::fstat(d.fd, &st) != 0) {
        return Fault(Status::Failed, std::string("it cannot be read: ") + std::strerror(errno), errno);
    }
    // Opening a folder for reading succeeds on POSIX, so it is refused here, for AnyFile too.
    if (S_ISDIR(st.st_mode) || (regular && !S_ISREG(st.st_mode))) {
        return Fault(Status::NotRegular, std::string("it is ") + TypeName(st.st_mode) + ", not a regular file");
    }
    // Refuses early, before reading anything. Pipes and devices have no meaningful size here, so
    // the loop alone bounds them.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes) return TooLarge(maxBytes);
    Result result;
    char buffer[65536];
    // One byte more than allowed tells a file that grew, or a stream, beyond the bound.
    while (result.text.size() <= maxBytes) {
        // With a limit of 100 and 60 bytes read, it asks for at most 41 more: reaching 101 proves
        // the content too large.
        const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - result.text.size());
        const ssize_t got = ::read(d.fd, buffer, want);
        // A signal interrupted the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fault(Status::Failed, std::string("it cannot be read: ") + std::strerror(errno), errno);
        if (got == 0) break;
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    if (result.text.size() > maxBytes) return TooLarge(maxBytes);
    result.status = Status::Read;
    return result;
#else
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return Fault(Status::Missing, "there is no such file");
    if (std::filesystem::is_directory(status) ||
        (kind != Kind::AnyFile && !std::filesystem::is_regular_file(status))) {
        return Fault(Status::NotRegular, "it is not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fault(Status::Failed, "it cannot be opened");
    Result result;
    char buffer[65536];
    while (result.text.size() <= maxBytes && in) {
        in.read(buffer, static_cast<std::streamsize>(std::min(sizeof buffer, maxBytes + 1 - result.text.size())));
        // A short last read sets the stream's fail state but still delivers bytes, so they are
        // appended before the loop tests the stream.
        result.text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (result.text.size() > maxBytes) return TooLarge(maxBytes);
    // Tests bad alone, because reaching the end normally sets the eof and fail bits as well.
    if (in.bad()) return Fault(Status::Failed, "it cannot be read");
    result.status = Status::Read;
    return result;
#endif
}
