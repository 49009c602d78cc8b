#pragma once
// Reads a whole file, but never more than a bound: no file that a player or a tool put in
// the data folder or the resources (a huge one, a FIFO, a link to /dev/zero) can make a
// reader allocate without end or wait forever.

#include <cstddef>
#include <filesystem>
#include <string>

class BoundedFile {
public:
    enum class Status {
        Read,        // `text` holds the whole file
        Missing,     // nothing there (a dangling link included)
        NotRegular,  // a FIFO, a device, a socket or a folder, after following links
        TooLarge,    // more than `maxBytes`
        Failed,      // it is there but cannot be opened or read
    };
    enum class Kind {
        RegularOnly,  // only a regular file is read; anything else is found without blocking
        AnyFile,      // also a pipe (the shell's `<(...)`), read as any reader would, blocking
        RegularNoLinks,  // as RegularOnly, and a symbolic link is NotRegular, never followed
    };
    struct Result {
        Status status = Status::Failed;
        std::string text;    // the content, when Read
        std::string reason;  // otherwise what went wrong, for a message: "it is a FIFO, not a regular file"
        int error = 0;       // when Failed, the errno of the open or read (EACCES: not permitted)
    };

    // At most maxBytes + 1 bytes are ever read.
    static Result Read(const std::filesystem::path& file, std::size_t maxBytes, Kind kind = Kind::RegularOnly);
    // A size for messages: "1 MB" for whole mebibytes, else "N bytes".
    static std::string SizeText(std::size_t bytes);
};
