#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/core/Trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers without it (iOS Safari) have no navigator.vibrate; one that refuses (no touch yet)
// returns false. Neither is a fault.
EM_JS(void, depthrun_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});
#endif

void Haptics::Pulse(int milliseconds) {
    const int ms = std::clamp(milliseconds, 1, 1000);
    if (Trace::Enabled()) Trace::Emit("vibrate", {{"ms", ms}});
#ifdef __EMSCRIPTEN__
    depthrun_vibrate(ms);
#else
    (void)ms;
#endif
}
