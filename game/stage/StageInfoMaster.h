#pragma once
// The level table "Masters/stage_info": one line per level, keyed by the level number.

#include "game/stage/MasterTableReader.h"

namespace stage_master {
struct StageInfoJsonLine {
    int key = 0;
    int level = 0;
    int max_depth = 0;     // number of depths; the last one is the level's end piece
    int number = 0;
    int max_continue = 0;  // continues allowed per play
};
}  // namespace stage_master

class StageInfoMaster : public MasterTable<StageInfoMaster, stage_master::StageInfoJsonLine> {
public:
    using StageInfoJsonLine = stage_master::StageInfoJsonLine;
    static constexpr const char* RESOURCE_NAME = "stage_info";
    static constexpr std::array<MasterMember<StageInfoJsonLine>, 5> kMembers{{
        {"key", &StageInfoJsonLine::key},
        {"level", &StageInfoJsonLine::level},
        {"max_depth", &StageInfoJsonLine::max_depth},
        {"number", &StageInfoJsonLine::number},
        {"max_continue", &StageInfoJsonLine::max_continue},
    }};
};
