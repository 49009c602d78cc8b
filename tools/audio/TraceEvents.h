#pragma once
// The sound effects of a game trace (JSON lines): each `"ev":"se"` line's frame and effect id.

#include <istream>
#include <vector>

struct SoundEvent {
    long long frame = 0;  // the headless frame the effect played in
    int id = 0;           // the effect's id (its row in the effect table)
};

class TraceEvents {
public:
    // The effects in the order of the trace. Lines that are not JSON objects, are about
    // other events or lack a whole-number frame (from 0) or id are passed over; `skipped` counts the
    // "se" lines among them.
    static std::vector<SoundEvent> Read(std::istream& trace, int* skipped = nullptr);
};
