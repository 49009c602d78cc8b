#pragma once
// One writer per data folder: an exclusive lock on "depthrun.lock" in it, held for as long as
// this object holds it and dropped by the kernel when the process ends, killed or not.

#include <filesystem>
#include <string>

class DataFolderLock {
public:
    static constexpr const char* kFileName = "depthrun.lock";
    enum class Result {
        Held,           // this process is the folder's one writer
        HeldByAnother,  // another process (another copy of the game) holds it
        NotPermitted,   // the folder may not be written (permissions, a read-only disk)
        Failed,         // the lock file cannot be made or opened; `error` says why
    };

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `folder` (which must exist), without waiting. A lock already held is
    // released first. A link, FIFO or device in the lock file's place is moved aside.
    Result Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool Held() const { return held_; }
    // True while the lock file held is still the one in `folder` (false once the folder, and
    // the lock file with it, was removed: the lock then guards nothing).
    bool InPlace(const std::filesystem::path& folder) const;

private:
    int fd_ = -1;
    bool held_ = false;
};
