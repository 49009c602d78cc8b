#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/core/Trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers without it (iOS Safari) have no navigator.vibrate; one that refuses (no touch yet)
// returns false. Neither is a fault. The call is made after the frame: a browser may take a
// few milliseconds over it (a refusal is written to its console).
EM_JS(void, depthrun_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === "function") setTimeout(function () { navigator.vibrate(milliseconds); }, 0);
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
