/*
 * Reads the trace line by line, keeping usable "se" events and counting the unusable ones.
 */
#include "tools/audio/TraceEvents.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonInt.h"

std::vector<SoundEvent> TraceEvents::Read(std::istream& trace, int* skipped) {
    std::vector<SoundEvent> events;
    int bad = 0;
    std::string line;
    while (std::getline(trace, line)) {
        // Without exceptions a malformed line parses to a discarded value, which is no object and
        // so is passed over uncounted.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object()) continue;
        const auto ev = json.find("ev");
        if (ev == json.end() || *ev != "se") continue;
        const auto frame = json.find("frame");
        const auto id = json.find("id");
        // The type is tested before the value is read; 5.0 is not an integer here.
        if (frame == json.end() || id == json.end() || !frame->is_number_integer() || frame->get<long long>() < 0 ||
            !JsonToInt32(*id)) {
            ++bad;
            continue;
        }
        events.push_back({frame->get<long long>(), *JsonToInt32(*id)});
    }
    if (skipped) *skipped = bad;
    return events;
}
