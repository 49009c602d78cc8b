#pragma once
// A stream of named events for tests and tools (phases, sounds, windows, ads, ...).
// Nothing is recorded unless a writer is installed; the headless runner installs one
// that adds the frame number and game time and writes one JSON object per line.

#include <functional>
#include <nlohmann/json.hpp>

class Trace {
public:
    using Fields = nlohmann::ordered_json;
    using Writer = std::function<void(const char* ev, const Fields& fields)>;

    static void SetWriter(Writer writer);
    static void ClearWriter();
    static bool Enabled();
    // `fields` must be a JSON object (or null for none).
    static void Emit(const char* ev, const Fields& fields = Fields::object());
};
