// Checks the game's stage content: the two tables and every stage piece (see
// game/stage/StageContentCheck.h for what is proved). Prints each fault on a line, then the
// counts, and exits with 1 when there is any fault.
//   build/release/tools/stage_check [RESOURCE_DIR] [--min-looks N] [--min-shapes M]
// --min-looks and --min-shapes make too few distinct looks (among the choice pieces) or
// shapes (around their first landings) a fault too.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Resources.h"
#include "game/stage/MasterDataError.h"
#include "game/stage/StageContentCheck.h"
#include "game/stage/StageTablesCheck.h"

#ifndef DEPTHRUN_RESOURCE_DIR
#define DEPTHRUN_RESOURCE_DIR "resources"
#endif

int main(int argc, char** argv) {
    std::string root = DEPTHRUN_RESOURCE_DIR;
    int minLooks = 0;
    int minShapes = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--min-looks" || arg == "--min-shapes") && i + 1 < argc) {
            (arg == "--min-looks" ? minLooks : minShapes) = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-') {
            root = arg;
        } else {
            std::fprintf(stderr, "usage: stage_check [RESOURCE_DIR] [--min-looks N] [--min-shapes M]\n");
            return 2;
        }
    }
    Resources::SetRoot(root);
    try {
        StageTablesCheck::Run();
    } catch (const MasterDataError& fault) {
        std::printf("%s\n", fault.what());
        return 1;
    }
    StageContentCheck::Result result = StageContentCheck::Run();
    if (result.looks < minLooks) {
        result.faults.push_back("only " + std::to_string(result.looks) + " distinct looks among the choice pieces, " +
                                std::to_string(minLooks) + " wanted");
    }
    if (result.shapes < minShapes) {
        result.faults.push_back("only " + std::to_string(result.shapes) + " distinct shapes among the choice pieces, " +
                                std::to_string(minShapes) + " wanted");
    }
    for (const std::string& f : result.faults) std::printf("%s\n", f.c_str());
    std::printf("%d pieces checked, %d looks, %d shapes, %zu faults\n", result.pieces, result.looks, result.shapes,
                result.faults.size());
    return result.faults.empty() ? 0 : 1;
}
