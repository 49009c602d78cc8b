#pragma once
// The start-up check of the two master tables: the game stops with one message that names
// the file and the key instead of running into a fault later.
//
// Checked: both files load (see MasterTableReader.h); the level keys run 1 ... N without
// gaps and every level allows 0 or more continues; every level has at least one depth and
// a depth line for each of its depths 1 ... max_depth (below 10000); every depth line names
// a category of 1, 2, 3 or 100 and a column from 1; the last depth of a level is an end
// piece (100) and no earlier one is.

class StageTablesCheck {
public:
    // Throws MasterDataError with the first fault found.
    static void Run();
};
