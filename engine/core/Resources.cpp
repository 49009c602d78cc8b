/*
 * Finds text resources under a root folder, reads them with a size limit and keeps them, together
 * with a registry of object templates. A text request goes from the cache to ResolveText, which
 * uses remembered folder listings to avoid file system look-ups, and then to the bounded read.
 * Texts, listings and templates live in the current engine context, so a file created after its
 * folder was listed stays unseen until SetRoot or Clear drops the listing.
 */
#include "engine/core/Resources.h"

#include <optional>
#include <unordered_map>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

#include "engine/core/EngineContext.h"

namespace {
using Store = EngineContext::ResourceStore;
Store& TheStore() { return EngineContext::Current().resources; }

// The names in `folder`, listed once, each with whether the listing saw a regular file
// there; nothing when it cannot be listed.
const std::optional<std::unordered_map<std::string, bool>>& Listing(const std::filesystem::path& folder) {
    auto& folders = TheStore().folders;
    // The new entry starts as an empty optional, so a folder that cannot be listed is remembered
    // as such and not tried again.
    const auto [it, added] = folders.try_emplace(folder.string());
    if (!added) return it->second;
    std::error_code ec;
    std::unordered_map<std::string, bool> names;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        std::error_code typeError;
        const bool regular = entry->is_regular_file(typeError) && !typeError;
        names.emplace(entry->path().filename().string(), regular);
    }
    // A listing that broke off halfway is thrown away, since files it had not reached would be
    // reported as Missing.
    if (!ec) it->second = std::move(names);
    return it->second;
}

enum class Listed { Missing, RegularFile, Unknown };

// Missing when the file's folder was listed without it: a file system look-up (slow in the
// browser, which raises an error inside for every file that is not there) would find nothing.
// RegularFile when the listing saw a regular file, which needs no look-up either.
Listed InListing(const std::filesystem::path& file) {
    const auto& names = Listing(file.parent_path());
    if (!names) return Listed::Unknown;
    const auto it = names->find(file.filename().string());
    if (it == names->end()) return Listed::Missing;
    // Something listed but not seen as a regular file, such as a folder, still needs a status
    // check by the caller.
    return it->second ? Listed::RegularFile : Listed::Unknown;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    // Cached texts are keyed by the path asked for, without the root, so they would answer for the
    // old folder. Templates do not depend on the root and stay.
    TheStore().root = root;
    TheStore().texts.clear();
    TheStore().folders.clear();
}

const std::filesystem::path& Resources::Root() { return TheStore().root; }

std::filesystem::path Resources::ResolveText(std::string_view path) {
    std::filesystem::path firstThere;
    // The order decides between candidates: "a/b" tries a/b.json, then a/b.txt, then a/b. A
    // regular file wins at once; anything else that exists is kept only as a fallback, so a folder
    // named b.json does not hide b.txt.
    for (const char* ext : {".json", ".txt", ""}) {
        std::filesystem::path file = TheStore().root / (std::string(path) + ext);
        const Listed listed = InListing(file);
        if (listed == Listed::Missing) continue;
        if (listed == Listed::RegularFile) return file;
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(file, ec);
        if (std::filesystem::is_regular_file(status)) return file;
        if (std::filesystem::exists(status) && firstThere.empty()) firstThere = std::move(file);
    }
    return firstThere;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* whyNot) {
    Store& store = TheStore();
    const std::string key(path);
    if (auto it = store.texts.find(key); it != store.texts.end()) return it->second;
    const std::filesystem::path file = ResolveText(path);
    BoundedFile::Result read;
    if (!file.empty()) read = BoundedFile::Read(file, kMaxTextBytes);
    // Covers both a path that resolved to nothing and a file gone by the time it is read, so both
    // give the same reason.
    if (file.empty() || read.status == BoundedFile::Status::Missing) {
        read.status = BoundedFile::Status::Missing;
        read.reason = kMissing;
    }
    if (read.status == BoundedFile::Status::TooLarge) {
        Log::Error("Resource " + file.string() + ": " + read.reason + "; it is not read.");
    }
    if (read.status == BoundedFile::Status::Read) return store.texts.emplace(key, std::move(read.text)).first->second;
    // Failures are not cached as texts, and whyNot is written only here, so it keeps its old value
    // on success.
    if (whyNot) *whyNot = read.reason;
    return std::nullopt;
}

void Resources::RegisterTemplate(std::string path, ObjectTemplate tmpl) {
    TheStore().templates[std::move(path)] = std::move(tmpl);
}

const ObjectTemplate* Resources::LoadTemplate(std::string_view path) {
    auto& templates = TheStore().templates;
    auto it = templates.find(std::string(path));
    // The pointer leads into the map: registering other paths leaves it valid, registering the
    // same path replaces what it points to, and Clear ends it.
    return it == templates.end() ? nullptr : &it->second;
}

void Resources::Clear() {
    TheStore().texts.clear();
    TheStore().folders.clear();
    TheStore().templates.clear();
}
