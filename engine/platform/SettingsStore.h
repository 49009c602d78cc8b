#pragma once
// The persistent key-value store: integers and strings under string keys, kept as one JSON
// object in "settings.json" in the data folder.
//
// Writes change memory only; Save() writes the whole store atomically (a temporary file of
// this process is written, flushed to disk and renamed over the old one), so a crash at any
// moment leaves either the old or the new content, complete. What it writes is compact JSON
// that passes its own bounds at the next start; a store that would not is not written.
//
// One process writes a folder: Open takes the folder's lock (DataFolderLock); a second copy
// of the game reads the store but never writes it. A save first merges what the file holds by
// the rules the game hands over (SetMergeRule), so that it never lowers progress another
// writer put there.
//
// A file that cannot be read (not a JSON object, larger than kMaxFileBytes, nested deeper than
// kMaxDepth, or not a regular file at all) is moved aside (kept beside it with a ".unreadable"
// suffix; a link is renamed itself), an error is logged, and the store starts empty, so every
// read yields its default. A file that may not be opened (permissions) is not damaged: it is
// kept, and nothing is written in that run.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DataFolderLock.h"

class SettingsStore {
public:
    static SettingsStore& Instance();
    static constexpr const char* kFileName = "settings.json";
    // The store is one flat object of a few keys; beyond these bounds a file is unreadable.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;  // 1 MB
    static constexpr int kMaxDepth = 64;                                // nested objects and arrays
    // After a failed save, AutoSave tries again no sooner than this, in seconds of its clock.
    static constexpr double kRetrySeconds = 1.0;

    // How a save merges a key with the file's value at that moment: the larger or the smaller
    // integer (an absent or non-integer side yields to the other), or this store's own.
    enum class Merge { LastWins, Max, Min };
    // Whether the store reaches its file.
    enum class Keeping {
        Saved,         // saves land (or the store lives in memory by choice)
        Failing,       // the last save failed; AutoSave tries again
        NotPermitted,  // the file may not be read, or the folder not written: nothing is written
        OtherCopy,     // another process holds the folder's lock: nothing is written
        NoFolder,      // there is no folder to keep it in: memory only
    };

    // Loads the store kept in `dataDir` (created if missing) and takes the folder's lock.
    // Without a folder the store lives in memory only and Save() writes nothing.
    void Open(const std::filesystem::path& dataDir);
    // Tells that a store opened without a folder has none to have (the platform gave none).
    void MarkNoFolder();
    // Replaces the content with `text` as if read from a file; false when it is unreadable
    // (`error` then says why: "it is not valid JSON", "it nests deeper than 64 levels", ...).
    bool LoadFromText(std::string_view text, std::string* error = nullptr);

    // The integer under `key`; `def` when absent or not an integer in 32 bits.
    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    // The string under `key`; `def` when absent or not a string.
    std::string GetString(std::string_view key, const std::string& def = "") const;
    void SetString(std::string_view key, const std::string& value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // `pattern` is a key or a prefix ending in '*' ("best_time_ms_*"); the first rule that
    // matches a key wins, and a key without one is LastWins. A file's value outside lo … hi
    // is not merged in.
    void SetMergeRule(const std::string& pattern, Merge rule, int lo = INT_MIN, int hi = INT_MAX);
    // Merges a file's content into this one by the rules (a save does it first).
    void MergeFrom(const nlohmann::json& file);

    // Writes the store to its file atomically; false (and an error logged once per reason)
    // on failure, or when this process may not write the folder.
    bool Save();
    // The end of a frame: saves when something changed; after a failed save, not before
    // kRetrySeconds have passed on `now` (any clock in seconds).
    void AutoSave(double now);
    // True when a write has changed the content since it was opened or last saved to a file.
    bool HasUnsavedChanges() const { return changed_; }
    Keeping State() const { return keeping_; }
    // True when this process may write the folder (its lock is held, nothing forbids it).
    bool Writes() const { return !file_.empty() && (keeping_ == Keeping::Saved || keeping_ == Keeping::Failing); }
    // Called after each successful Save with a file: where the folder itself must be handed
    // on to lasting storage (the browser's IndexedDB), the platform does it here.
    void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }
    // The content as the file would hold it.
    std::string ToText() const;
    const std::filesystem::path& FilePath() const { return file_; }

    // Which file a path names and when it last changed, as the store last wrote it.
    struct FileIdentity {
        bool known = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };

private:
    struct Rule {
        std::string pattern;
        Merge merge;
        int lo;
        int hi;
    };
    void ReadFile();
    void MoveAside(const std::string& reason);
    void Put(std::string_view key, nlohmann::json value);
    const Rule* RuleFor(const std::string& key) const;
    bool LockFolder(std::string& error);
    bool WriteMerged(std::string& error);
    void MergeFile();
    void Failed(const std::string& reason);
    void Landed();
    void RemoveStaleTemporaries() const;

    nlohmann::json data_ = nlohmann::json::object();
    std::filesystem::path file_;
    FileIdentity written_;  // the file as the last save left it
    std::function<void()> afterSave_;
    bool changed_ = false;
    Keeping keeping_ = Keeping::Saved;
    DataFolderLock lock_;
    std::vector<Rule> rules_;
    std::set<std::string> said_;  // the reasons of failed saves logged since the last that landed
    double nextTry_ = 0.0;
};
