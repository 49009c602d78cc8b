// The master-table reader on any text, read as either table: it gives a map from each
// line's key to its members or throws MasterDataError, nothing else; every member read is
// the 32-bit integer the line holds (0 when absent).
//
// An input with a line "---" holds both tables (stage_info above, stage_data below); they
// go through the start-up check as the game runs it, from a resource folder: it passes or
// throws MasterDataError, and a passing pair answers the stage queries the game asks.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Resources.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTablesCheck.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

// The member as the reader must see it: the integer, 0 when absent; nothing for a value it
// must refuse.
std::optional<int> Expected(const nlohmann::json& line, const char* name) {
    const auto it = line.find(name);
    if (it == line.end()) return 0;
    if (it->is_number_unsigned()) {
        const std::uint64_t u = it->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(u);
        return std::nullopt;
    }
    if (!it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

template <class Line, std::size_t N>
void ReadAs(std::string_view text, const std::array<MasterMember<Line>, N>& members) {
    std::unordered_map<int, Line> dic;
    try {
        dic = ReadMasterTable(text, "Masters/fuzz", members);
    } catch (const MasterDataError& fault) {
        FUZZ_CHECK(std::string_view(fault.what()).rfind("Masters/fuzz: ", 0) == 0);
        return;
    }
    // It read: the text is a document whose "ary" lines all hold good members.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    FUZZ_CHECK(doc.is_object() && doc.contains("ary") && doc["ary"].is_array());
    FUZZ_CHECK(dic.size() == doc["ary"].size());
    for (const nlohmann::json& json : doc["ary"]) {
        const auto key = Expected(json, "key");
        FUZZ_CHECK(key.has_value());
        const auto it = dic.find(*key);
        FUZZ_CHECK(it != dic.end());
        for (const MasterMember<Line>& m : members) {
            const auto value = Expected(json, m.name);
            FUZZ_CHECK(value.has_value() && it->second.*(m.field) == *value);
        }
    }
}

// A resource folder of this process's own, removed at exit.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("depthrun-fuzz-master-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path / "Masters"); }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Folder() {
    static const TempFolder folder;
    return folder.path;
}

void CheckAtStartUp(std::string_view info, std::string_view data) {
    std::ofstream(Folder() / "Masters" / "stage_info.json", std::ios::binary | std::ios::trunc) << info;
    std::ofstream(Folder() / "Masters" / "stage_data.json", std::ios::binary | std::ios::trunc) << data;
    Resources::SetRoot(Folder());
    StageInfoMaster::Unload();
    StageDataMaster::Unload();
    try {
        StageTablesCheck::Run();
    } catch (const MasterDataError&) {
        return;
    }
    // Every level and each of its depths, as the game asks while playing.
    const auto& levels = StageInfoMaster::Dic();
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
        const int maxDepth = levels.at(level).max_depth;
        FUZZ_CHECK(maxDepth >= 1 && maxDepth < 10000);
        for (int depth = 1; depth <= maxDepth; ++depth) {
            const auto& line = StageDataMaster::Dic().at(level * 10000 + depth);
            Vec2 at;
            FUZZ_CHECK(StageManager::GridPos(line.category, line.number, at));
            FUZZ_CHECK((line.category == StageManager::END) == (depth == maxDepth));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAs(text, StageInfoMaster::kMembers);
    ReadAs(text, StageDataMaster::kMembers);
    const std::size_t split = text.find("\n---\n");
    if (split != std::string_view::npos) CheckAtStartUp(text.substr(0, split), text.substr(split + 5));
    return 0;
}
