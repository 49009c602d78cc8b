#pragma once
// Files of the data folder opened for writing safely: never through a symbolic link, never a
// FIFO or a device (which would block the game or write where it must not), and whatever
// stands in a file's place is moved aside, kept, with one message.

#include <filesystem>
#include <string>
#include <system_error>

class DataFile {
public:
    // Opens `file` (open(2) `flags`, such as O_WRONLY | O_APPEND | O_CREAT) as a regular file
    // that is not a link, and never waits on a FIFO; a link, FIFO, device, socket or folder in
    // its place is moved aside (one error logged) and the file opened anew. Returns the
    // descriptor, or -1 with `error` set ("it cannot be opened: No space left on device") and
    // errno that of the failed open.
    static int OpenRegular(const std::filesystem::path& file, int flags, std::string& error);
    // Writes all of `bytes` to `fd`, again after an interrupted write; false with errno set (a
    // write that took nothing counts as a full disk, never as "Success").
    static bool WriteAll(int fd, const std::string& bytes);
    // Renames `file` (a link itself, never what it points to) to the first free name of
    // FILE.unreadable, FILE.unreadable.1, ...; returns that name, or sets `ec`.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec);
    // What stands at `file` when it is not a regular file, for messages ("a symbolic link",
    // "a FIFO"); empty for a regular file or nothing.
    static std::string OddKind(const std::filesystem::path& file);
};
