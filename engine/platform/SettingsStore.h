#pragma once
// The persistent key-value store: integers and strings under string keys, kept as one JSON
// object in "settings.json" in the data folder.
//
// Writes change memory only; Save() writes the whole store atomically (a temporary file is
// written, flushed to disk and renamed over the old one), so a crash at any moment leaves
// either the old or the new content, complete. A file that cannot be read (not a JSON
// object, larger than kMaxFileBytes, nested deeper than kMaxDepth, or not a regular file at
// all) is moved aside (kept beside it with a ".unreadable" suffix; a link is renamed itself),
// an error is logged, and the store starts empty, so every read yields its default.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class SettingsStore {
public:
    static SettingsStore& Instance();
    static constexpr const char* kFileName = "settings.json";
    // The store is one flat object of a few keys; beyond these bounds a file is unreadable.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;  // 1 MB
    static constexpr int kMaxDepth = 64;                                // nested objects and arrays

    // Loads the store kept in `dataDir` (created if missing). Without a folder the store
    // lives in memory only and Save() writes nothing.
    void Open(const std::filesystem::path& dataDir);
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

    // Writes the store to its file atomically; false (and an error logged) on failure.
    bool Save();
    // True when a write has changed the content since it was opened or last saved to a file.
    bool HasUnsavedChanges() const { return changed_; }
    // Called after each successful Save with a file: where the folder itself must be handed
    // on to lasting storage (the browser's IndexedDB), the platform does it here.
    void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }
    // The content as the file would hold it.
    std::string ToText() const;
    const std::filesystem::path& FilePath() const { return file_; }

private:
    void MoveAside(const std::string& reason);
    void Put(std::string_view key, nlohmann::json value);

    nlohmann::json data_ = nlohmann::json::object();
    std::filesystem::path file_;
    std::function<void()> afterSave_;
    bool changed_ = false;
};
