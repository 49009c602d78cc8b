#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/BoundedFile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/JsonInt.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEPTHRUN_HAS_FSYNC 1
#endif
// A browser's file system lives in memory, and its copy to IndexedDB is what keeps the store
// (web/pre.js): a sync there does nothing but cost a call out of the game's code.
#if defined(DEPTHRUN_HAS_FSYNC) && !defined(__EMSCRIPTEN__)
#define DEPTHRUN_SYNCS_TO_DISK 1
#endif

namespace fs = std::filesystem;

namespace {

using FileIdentity = SettingsStore::FileIdentity;

#ifdef DEPTHRUN_HAS_FSYNC

FileIdentity IdentityOf(const struct stat& st) {
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// What the file at `file` is now (not through a link); unknown when it cannot be told.
FileIdentity IdentityNow(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? IdentityOf(st) : FileIdentity{};
}

#else

FileIdentity IdentityNow(const fs::path&) { return {}; }

#endif

#ifdef DEPTHRUN_HAS_FSYNC

std::string Because(const std::string& what, const fs::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// Writes `text` to the new file `file` and syncs it; whatever had the name before (a link, a
// FIFO, a file left by a killed run of this process id) is removed first and the file is
// created exclusively, never through a link. A file that could not be written whole is removed:
// on a full disk it would hold the space that the next try needs.
bool WriteFileDurably(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(file, ec))) fs::remove(file, ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Because("cannot create", file);
        return false;
    }
    bool ok = DataFile::WriteAll(fd, text);
    if (!ok) error = Because("cannot write", file);
#ifdef DEPTHRUN_SYNCS_TO_DISK
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Because("cannot sync", file);
    }
#endif
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Because("cannot write", file);
    }
    if (!ok) fs::remove(file, ec);
    return ok;
}

#else

bool WriteFileDurably(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(file, ec))) fs::remove(file, ec);
    std::FILE* f = std::fopen(file.string().c_str(), "wbx");
    if (!f) {
        error = "cannot create " + file.string();
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "cannot write " + file.string();
        fs::remove(file, ec);
    }
    return ok;
}

#endif

#ifdef __EMSCRIPTEN__

// Writes `text` over `file` (never through a link) and tells what the file is then.
bool WriteInPlace(const fs::path& file, const std::string& text, FileIdentity& written, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Because("cannot write", file);
        return false;
    }
    const bool ok = DataFile::WriteAll(fd, text);
    if (!ok) error = Because("cannot write", file);
    struct stat st {};
    if (ok && ::fstat(fd, &st) == 0) written = IdentityOf(st);
    ::close(fd);
    return ok;
}

#endif

// True when no bracket outside strings opens more than `maxDepth` levels. A cheap scan before
// the parser, whose cost (and that of writing the result back) grows with the nesting. Like
// the parser it stops at a NUL byte: the document ends there (or, inside a string, is invalid).
bool NestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (c == '\0') break;
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

void SyncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifdef DEPTHRUN_SYNCS_TO_DISK
    const int fd = ::open(folder.string().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// The object `text` holds, or an empty `refused` naming why it is unreadable.
nlohmann::json ParseStore(std::string_view text, std::string& refused) {
    if (text.size() > SettingsStore::kMaxFileBytes) {
        refused = "it is larger than " + BoundedFile::SizeText(SettingsStore::kMaxFileBytes);
        return nullptr;
    }
    if (!NestingWithin(text, SettingsStore::kMaxDepth)) {
        refused = "it nests deeper than " + std::to_string(SettingsStore::kMaxDepth) + " levels";
        return nullptr;
    }
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refused = parsed.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
        return nullptr;
    }
    return parsed;
}

bool IsPermissionFault(const BoundedFile::Result& file) {
    return file.status == BoundedFile::Status::Failed && (file.error == EACCES || file.error == EPERM);
}

std::string OtherCopyText(const fs::path& folder) {
    return "Another copy of the game is already running with the data folder " + folder.string() +
           "; this one saves nothing there (no progress, no analytics) while it runs.";
}

}  // namespace

SettingsStore& SettingsStore::Instance() {
    return EngineContext::Current().settings.GetOrMake([] { return new SettingsStore(); });
}

void SettingsStore::Open(const fs::path& dataDir) {
    data_ = nlohmann::json::object();
    file_.clear();
    written_ = {};
    changed_ = false;
    keeping_ = Keeping::Saved;
    said_.clear();
    nextTry_ = 0.0;
    lock_.Release();
    if (dataDir.empty()) return;
    file_ = dataDir / kFileName;
    std::string error;
    if (!LockFolder(error)) {
        if (keeping_ == Keeping::Saved) Failed(error);  // tried again at the next save
    }
    ReadFile();
    if (lock_.Held()) RemoveStaleTemporaries();
}

void SettingsStore::MarkNoFolder() {
    if (file_.empty()) keeping_ = Keeping::NoFolder;
}

// Only a regular file is read, and only up to the bound: a FIFO or a device in its place is
// unreadable (and moved aside: a link itself is renamed, never what it points to). A file that
// may not be opened is left as it is, and so is one of a folder that another copy writes.
void SettingsStore::ReadFile() {
    BoundedFile::Result file = BoundedFile::Read(file_, kMaxFileBytes);
    if (file.status == BoundedFile::Status::Missing) return;
    std::string error = file.reason;
    if (file.status == BoundedFile::Status::Read && LoadFromText(file.text, &error)) return;
    if (IsPermissionFault(file)) {
        keeping_ = Keeping::NotPermitted;
        Log::Error("Settings store " + file_.string() + " cannot be read (" + error +
                   "); it is kept as it is, and progress is not saved in this run.");
        return;
    }
    if (keeping_ == Keeping::OtherCopy) {
        Log::Error("Settings store " + file_.string() + " cannot be read (" + error + "); starting from defaults.");
        return;
    }
    MoveAside(error);
}

bool SettingsStore::LoadFromText(std::string_view text, std::string* error) {
    std::string refused;
    nlohmann::json parsed = ParseStore(text, refused);
    if (!refused.empty()) {
        if (error) *error = refused;
        data_ = nlohmann::json::object();
        return false;
    }
    data_ = std::move(parsed);
    return true;
}

void SettingsStore::MoveAside(const std::string& reason) {
    std::error_code ec;
    const fs::path aside = DataFile::MoveAside(file_, ec);
    const std::string where = ec ? std::string("could not be moved aside (") + ec.message() + ")"
                                 : "was moved to " + aside.string();
    Log::Error("Settings store " + file_.string() + " cannot be read (" + reason + "); it " + where +
               "; starting from defaults.");
}

int SettingsStore::GetInt(std::string_view key, int def) const {
    auto it = data_.find(std::string(key));
    if (it == data_.end()) return def;
    return JsonToInt32(*it).value_or(def);
}

void SettingsStore::Put(std::string_view key, nlohmann::json value) {
    nlohmann::json& slot = data_[std::string(key)];
    if (slot == value) return;
    slot = std::move(value);
    changed_ = true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }

std::string SettingsStore::GetString(std::string_view key, const std::string& def) const {
    auto it = data_.find(std::string(key));
    if (it == data_.end() || !it->is_string()) return def;
    return it->get<std::string>();
}

void SettingsStore::SetString(std::string_view key, const std::string& value) { Put(key, value); }

bool SettingsStore::HasKey(std::string_view key) const { return data_.contains(std::string(key)); }

void SettingsStore::DeleteKey(std::string_view key) {
    if (data_.erase(std::string(key)) > 0) changed_ = true;
}

void SettingsStore::SetMergeRule(const std::string& pattern, Merge rule, int lo, int hi) {
    for (Rule& r : rules_) {
        if (r.pattern == pattern) {
            r = {pattern, rule, lo, hi};
            return;
        }
    }
    rules_.push_back({pattern, rule, lo, hi});
}

const SettingsStore::Rule* SettingsStore::RuleFor(const std::string& key) const {
    for (const Rule& r : rules_) {
        const bool prefix = !r.pattern.empty() && r.pattern.back() == '*';
        if (prefix ? key.compare(0, r.pattern.size() - 1, r.pattern, 0, r.pattern.size() - 1) == 0 &&
                         key.size() >= r.pattern.size() - 1
                   : key == r.pattern) {
            return &r;
        }
    }
    return nullptr;
}

void SettingsStore::MergeFrom(const nlohmann::json& file) {
    if (!file.is_object()) return;
    for (const auto& [key, value] : file.items()) {
        const Rule* rule = RuleFor(key);
        if (!rule || rule->merge == Merge::LastWins) continue;
        const std::optional<int> theirs = JsonToInt32(value);
        if (!theirs || *theirs < rule->lo || *theirs > rule->hi) continue;
        auto mine = data_.find(key);
        const std::optional<int> own = mine == data_.end() ? std::nullopt : JsonToInt32(*mine);
        if (!own) {
            data_[key] = *theirs;
        } else if (rule->merge == Merge::Max ? *theirs > *own : *theirs < *own) {
            *mine = *theirs;
        }
    }
}

// Compact: what is written always reads back within the bounds of kMaxFileBytes (a store that
// would not is refused by Save). Bytes that are not UTF-8 (a string written by the game from a
// damaged resource) become U+FFFD instead of failing the whole write.
std::string SettingsStore::ToText() const {
    return data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool SettingsStore::Save() {
    if (file_.empty()) return true;
    if (!Writes()) return false;  // said once, when it became so
    std::string error;
    if (!WriteMerged(error)) {
        if (Writes()) Failed(error);
        return false;
    }
    Landed();
    return true;
}

void SettingsStore::AutoSave(double now) {
    if (!changed_ || !Writes()) return;
    if (keeping_ == Keeping::Failing && now < nextTry_) return;
    if (!Save()) nextTry_ = now + kRetrySeconds;
}

// Makes the folder again when it is gone and holds its lock; false with `error` set, or with
// the store turned read-only when another copy holds the lock or the folder may not be written.
bool SettingsStore::LockFolder(std::string& error) {
    const fs::path folder = file_.parent_path();
    if (lock_.InPlace(folder)) return true;  // the folder is there: its lock file is
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        const bool wasThere = lock_.Held();
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder " + folder.string() + ": " + ec.message();
            return false;
        }
        if (wasThere) Log::Warning("The data folder " + folder.string() + " was gone; it was made again.");
    }
    std::string lockError;
    switch (lock_.Acquire(folder, lockError)) {
        case DataFolderLock::Result::Held: return true;
        case DataFolderLock::Result::HeldByAnother:
            keeping_ = Keeping::OtherCopy;
            Log::Warning(OtherCopyText(folder));
            return false;
        case DataFolderLock::Result::NotPermitted:
            keeping_ = Keeping::NotPermitted;
            Log::Error("Settings store " + file_.string() + " cannot be saved: the folder may not be written (" +
                       DataFolderLock::kFileName + " " + lockError + "); progress is not saved in this run.");
            return false;
        case DataFolderLock::Result::Failed: break;
    }
    error = "cannot lock the folder " + folder.string() + " (" + DataFolderLock::kFileName + " " + lockError + ")";
    return false;
}

// The file's content merged in first, then this store written beside it under the process's
// own temporary name and renamed over it. A file that is still the one this store last wrote
// (the same file, size and change times) holds nothing to merge and is not read again: another
// writer replaces it (a new file) or rewrites it (new times), and the merge then reads it.
bool SettingsStore::WriteMerged(std::string& error) {
    if (!LockFolder(error)) return false;
    if (!written_.known || !(IdentityNow(file_) == written_)) MergeFile();
    const std::string text = ToText();
    if (text.size() > kMaxFileBytes) {
        error = "it would be larger than the " + BoundedFile::SizeText(kMaxFileBytes) +
                " that it can read back; the file keeps what it held";
        return false;
    }
    written_ = {};
#ifdef __EMSCRIPTEN__
    // The browser's file system is the page's memory, copied to IndexedDB after the frame
    // (web/pre.js): no other process writes it and no crash leaves half a file there, so the
    // store is written in place, in four calls out of the game's code instead of eight.
    return WriteInPlace(file_, text, written_, error);
#endif
    fs::path temp = file_;
#ifdef DEPTHRUN_HAS_FSYNC
    temp += "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
#else
    temp += ".tmp";
#endif
    if (!WriteFileDurably(temp, text, error)) return false;
    std::error_code ec;
    fs::rename(temp, file_, ec);
    if (ec) {
        error = "cannot replace " + file_.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    written_ = IdentityNow(file_);  // unknown where it cannot be told: every save reads the file
    SyncFolder(file_.parent_path());
    return true;
}

// What the file holds, merged in by the rules (read as at the start: bounded, never through a link).
void SettingsStore::MergeFile() {
    const BoundedFile::Result file = BoundedFile::Read(file_, kMaxFileBytes, BoundedFile::Kind::RegularNoLinks);
    if (file.status != BoundedFile::Status::Read) return;
    std::string refused;
    MergeFrom(ParseStore(file.text, refused));
}

void SettingsStore::Failed(const std::string& reason) {
    keeping_ = Keeping::Failing;
    if (!said_.insert(reason).second) return;
    Log::Error("Settings store not saved: " + reason + ". Progress is kept in memory and saved once it can be.");
}

void SettingsStore::Landed() {
    if (keeping_ == Keeping::Failing) Log::Info("Settings store " + file_.string() + " saved again.");
    keeping_ = Keeping::Saved;
    said_.clear();
    changed_ = false;
    if (afterSave_) afterSave_();
    Trace::Emit("save");
}

// Temporary files left by killed runs: with the folder's lock held no other process writes
// one, so every such name is stale (a link or FIFO by that name is removed, never followed).
void SettingsStore::RemoveStaleTemporaries() const {
    const std::string prefix = std::string(kFileName) + ".";
    std::error_code ec;
    for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= prefix.size() + 3 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0) {
            std::error_code removeEc;
            if (!it->is_directory(removeEc)) fs::remove(it->path(), removeEc);
        }
    }
}
