#include "engine/core/Resources.h"

#include <unordered_map>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

#include "engine/core/EngineContext.h"

namespace {
using Store = EngineContext::ResourceStore;
Store& TheStore() { return EngineContext::Current().resources; }
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    TheStore().root = root;
    TheStore().texts.clear();
}

const std::filesystem::path& Resources::Root() { return TheStore().root; }

std::filesystem::path Resources::ResolveText(std::string_view path) {
    for (const char* ext : {".json", ".txt", ""}) {
        std::filesystem::path file = TheStore().root / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    Store& store = TheStore();
    const std::string key(path);
    if (auto it = store.texts.find(key); it != store.texts.end()) return it->second;
    const std::filesystem::path file = ResolveText(path);
    if (file.empty()) return std::nullopt;
    BoundedFile::Result read = BoundedFile::Read(file, kMaxTextBytes);
    if (read.status == BoundedFile::Status::TooLarge) {
        Log::Error("Resource " + file.string() + ": " + read.reason + "; it is not read.");
    }
    if (read.status != BoundedFile::Status::Read) return std::nullopt;
    return store.texts.emplace(key, std::move(read.text)).first->second;
}

void Resources::RegisterTemplate(std::string path, ObjectTemplate tmpl) {
    TheStore().templates[std::move(path)] = std::move(tmpl);
}

const ObjectTemplate* Resources::LoadTemplate(std::string_view path) {
    auto& templates = TheStore().templates;
    auto it = templates.find(std::string(path));
    return it == templates.end() ? nullptr : &it->second;
}

void Resources::Clear() {
    TheStore().texts.clear();
    TheStore().templates.clear();
}
