// Checks the game's stage content: the two tables and every stage piece (see
// game/stage/StageContentCheck.h for what is proved). Prints each fault on a line and exits
// with 1 when there is any.
//   build/release/tools/stage_check [RESOURCE_DIR]

#include <cstdio>

#include "engine/core/Resources.h"
#include "game/stage/MasterDataError.h"
#include "game/stage/StageContentCheck.h"
#include "game/stage/StagePieceLibrary.h"
#include "game/stage/StageTablesCheck.h"

#ifndef DEPTHRUN_RESOURCE_DIR
#define DEPTHRUN_RESOURCE_DIR "resources"
#endif

int main(int argc, char** argv) {
    Resources::SetRoot(argc > 1 ? argv[1] : DEPTHRUN_RESOURCE_DIR);
    try {
        StageTablesCheck::Run();
    } catch (const MasterDataError& fault) {
        std::printf("%s\n", fault.what());
        return 1;
    }
    const auto faults = StageContentCheck::Run();
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    std::printf("%zu pieces checked, %zu faults\n", StagePieceLibrary::Instance().pieces().size(), faults.size());
    return faults.empty() ? 0 : 1;
}
