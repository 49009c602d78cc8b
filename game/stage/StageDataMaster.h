#pragma once
// The depth table "Masters/stage_data": one line per depth of a level, keyed by
// level × 10000 + depth.

#include "game/stage/MasterTableReader.h"

namespace stage_master {
struct StageDataJsonLine {
    int key = 0;
    int level = 0;
    int depth = 0;
    int category = 0;  // a StageManager::CATEGORY: 1, 2, 3 or 100
    int number = 0;    // column of the stage piece, from 1
};
}  // namespace stage_master

class StageDataMaster : public MasterTable<StageDataMaster, stage_master::StageDataJsonLine> {
public:
    using StageDataJsonLine = stage_master::StageDataJsonLine;
    static constexpr const char* RESOURCE_NAME = "stage_data";
    static constexpr std::array<MasterMember<StageDataJsonLine>, 5> kMembers{{
        {"key", &StageDataJsonLine::key},
        {"level", &StageDataJsonLine::level},
        {"depth", &StageDataJsonLine::depth},
        {"category", &StageDataJsonLine::category},
        {"number", &StageDataJsonLine::number},
    }};
};
