#pragma once
// What the end-to-end tests of the bots read from the resource folder: the look of every piece
// that asks a choice, and the piece of every (level, depth).

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "tests/e2e/E2eRun.h"

namespace e2e {

inline constexpr int kLevels = 20;

// The look of every piece that the game asks a choice on (all but the end pieces), by
// (category, number), read from the resources' stage files.
inline std::map<std::pair<int, int>, std::string> ChoiceLooks(const fs::path& resources) {
    std::map<std::pair<int, int>, std::string> looks;
    for (const auto& file : fs::directory_iterator(resources / "Stages")) {
        std::istringstream lines(ReadFile(file.path()));
        int category = -1;
        int number = 0;
        std::string look;
        for (std::string line; std::getline(lines, line) && line != "grid";) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "piece") words >> category >> number;
            if (key == "look") words >> look;
        }
        if (category != 100) looks[{category, number}] = look;
    }
    return looks;
}

// The piece of each (level, depth) from the depth table; depth 0 is the level's start piece.
inline std::map<std::pair<int, int>, std::pair<int, int>> DepthPieces(const fs::path& resources) {
    std::map<std::pair<int, int>, std::pair<int, int>> pieces;
    const Json table = Json::parse(ReadFile(resources / "Masters" / "stage_data.json"));
    for (const Json& line : table["ary"]) {
        pieces[{line["level"].get<int>(), line["depth"].get<int>()}] = {line["category"].get<int>(), line["number"].get<int>()};
    }
    for (int level = 1; level <= kLevels; ++level) pieces[{level, 0}] = {0, level};
    return pieces;
}

}  // namespace e2e
