/*
 * Builds the event's fields only while tracing is on.
 */
#include "game/ui/WindowTrace.h"

#include "engine/core/Trace.h"

void WindowTrace::Changed(const GameWindow& window, bool open) {
    if (Trace::Enabled()) Trace::Emit("window", {{"name", window.trace}, {"open", open}});
}
