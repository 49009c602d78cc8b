#pragma once
// Resources by path, loaded once. A path is relative to the resource folder and has no
// extension ("Masters/stage_info"); text resources are looked up as .json, then .txt.
// Object templates are registered in code under a path ("Prefabs/View/TitleLogo").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // The text of a resource, or nothing when no file exists for the path.
    static std::optional<std::string> LoadText(std::string_view path);
    // The file a text resource path resolves to (empty when none exists).
    static std::filesystem::path ResolveText(std::string_view path);

    static void RegisterTemplate(std::string path, ObjectTemplate tmpl);
    // The template registered under the path, or nullptr.
    static const ObjectTemplate* LoadTemplate(std::string_view path);

    // Forgets cached texts and registered templates (tests, root changes).
    static void Clear();
};
