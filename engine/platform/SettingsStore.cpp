#include "engine/platform/SettingsStore.h"

#include <cstdio>
#include <limits>

#include "engine/core/BoundedFile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/JsonInt.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define DEPTHRUN_HAS_FSYNC 1
#endif

namespace {

// A new file: whatever had the name before (a link, a FIFO, a file; not a folder) is removed
// first and the file is created exclusively, so that nothing is ever written through a link
// the name held, nor blocks on a FIFO.
std::FILE* CreateNewFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) std::filesystem::remove(file, ec);
#ifdef DEPTHRUN_HAS_FSYNC
    const int fd = ::open(file.string().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
#else
    return std::fopen(file.string().c_str(), "wbx");
#endif
}

bool WriteFileDurably(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::FILE* f = CreateNewFile(file);
    if (!f) {
        error = "cannot create " + file.string();
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
#ifdef DEPTHRUN_HAS_FSYNC
    ok = ::fsync(::fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + file.string();
    return ok;
}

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
#ifdef DEPTHRUN_HAS_FSYNC
    const int fd = ::open(folder.string().c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

}  // namespace

SettingsStore& SettingsStore::Instance() {
    return EngineContext::Current().settings.GetOrMake([] { return new SettingsStore(); });
}

void SettingsStore::Open(const std::filesystem::path& dataDir) {
    data_ = nlohmann::json::object();
    file_.clear();
    changed_ = false;
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file_ = dataDir / kFileName;
    // Only a regular file is read, and only up to the bound: a FIFO or a device in its place
    // is unreadable (and moved aside: a link itself is renamed, never what it points to).
    BoundedFile::Result file = BoundedFile::Read(file_, kMaxFileBytes);
    if (file.status == BoundedFile::Status::Missing) return;
    std::string error = file.reason;
    if (file.status == BoundedFile::Status::Read && LoadFromText(file.text, &error)) return;
    MoveAside(error);
}

bool SettingsStore::LoadFromText(std::string_view text, std::string* error) {
    std::string refused;
    if (text.size() > kMaxFileBytes) {
        refused = "it is larger than " + BoundedFile::SizeText(kMaxFileBytes);
    } else if (!NestingWithin(text, kMaxDepth)) {
        refused = "it nests deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    if (!refused.empty()) {
        if (error) *error = refused;
        data_ = nlohmann::json::object();
        return false;
    }
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error) *error = parsed.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
        data_ = nlohmann::json::object();
        return false;
    }
    data_ = std::move(parsed);
    return true;
}

void SettingsStore::MoveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".unreadable";
    std::error_code ec;
    // A dangling link counts as taken too: nothing earlier is overwritten.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = file_;
        aside += ".unreadable." + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, ec);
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

// Bytes that are not UTF-8 (a string written by the game from a damaged resource) become
// U+FFFD instead of failing the whole write.
std::string SettingsStore::ToText() const {
    return data_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool SettingsStore::Save() {
    if (file_.empty()) return true;
    std::filesystem::path temp = file_;
    temp += ".tmp";
    std::string error;
    bool ok = WriteFileDurably(temp, ToText(), error);
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(temp, file_, ec);
        if (ec) {
            ok = false;
            error = "cannot replace " + file_.string() + ": " + ec.message();
        }
    }
    if (!ok) {
        Log::Error("Settings store not saved: " + error + ".");
        return false;
    }
    SyncFolder(file_.parent_path());
    changed_ = false;
    if (afterSave_) afterSave_();
    Trace::Emit("save");
    return true;
}
