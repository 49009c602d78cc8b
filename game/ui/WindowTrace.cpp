#include "game/ui/WindowTrace.h"

#include "engine/core/Trace.h"

void WindowTrace::Changed(const char* name, bool open) {
    if (Trace::Enabled()) Trace::Emit("window", {{"name", name}, {"open", open}});
}
