#include "engine/platform/MotionPreference.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers without matchMedia answer no.
EM_JS(int, depthrun_prefers_reduced_motion, (), {
    if (typeof window === "undefined" || typeof window.matchMedia !== "function") return 0;
    return window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
#endif

bool MotionPreference::PrefersReduced() {
#ifdef __EMSCRIPTEN__
    return depthrun_prefers_reduced_motion() != 0;
#else
    return false;
#endif
}
