#pragma once
// What the stress programs read of a folder: a file's whole text, and the number of levels the
// resources' level table holds (0 when it cannot be read).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace stress {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int LevelCount(const std::filesystem::path& resources) {
    const nlohmann::json table = nlohmann::json::parse(ReadFile(resources / "Masters" / "stage_info.json"), nullptr, false);
    if (table.is_discarded() || !table.contains("ary")) return 0;
    int levels = 0;
    for (const nlohmann::json& row : table["ary"]) levels = std::max(levels, row.value("level", 0));
    return levels;
}

}  // namespace stress
