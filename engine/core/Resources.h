#pragma once
// Resources by path, loaded once. A path is relative to the resource folder and has no
// extension ("Masters/stage_info"); text resources are looked up as .json, then .txt.
// Object templates are registered in code under a path ("Prefabs/View/TitleLogo").

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // The game's texts are a few kilobytes each; a bigger file is not read (an error says so).
    static constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;  // 4 MB
    static constexpr const char* kMissing = "the file is missing";

    // The text of a resource, or nothing when no file exists for the path, or it is larger
    // than kMaxTextBytes, or it is not a regular file (a FIFO or a device: found without
    // waiting on it), or it cannot be read. `whyNot`, when given, then says which:
    // kMissing, "it is a FIFO, not a regular file", "it is larger than 4 MB", ...
    static std::optional<std::string> LoadText(std::string_view path, std::string* whyNot = nullptr);
    // The file a text resource path resolves to: the first candidate that is a regular file,
    // else the first that is there at all; empty when none is. Each folder is listed once, at
    // its first look-up, and a candidate not in its listing is passed over without asking the
    // file system: a file added to a folder after that is found after SetRoot or Clear.
    static std::filesystem::path ResolveText(std::string_view path);

    static void RegisterTemplate(std::string path, ObjectTemplate tmpl);
    // The template registered under the path, or nullptr.
    static const ObjectTemplate* LoadTemplate(std::string_view path);

    // Forgets cached texts, folder listings and registered templates (tests, root changes).
    static void Clear();
};
