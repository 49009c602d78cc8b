#include "engine/platform/MotionPreference.h"

#include "engine/core/EngineContext.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

bool MotionPreference::PrefersReduced() { return EngineContext::Current().installed.prefersReducedMotion; }

void MotionPreference::SetPrefersReduced(bool reduced) {
    EngineContext::Current().installed.prefersReducedMotion = reduced;
}

#ifdef __EMSCRIPTEN__
// Called by the page (web/screen-fit.js) before the game's main() and whenever the media
// query changes: the default of the reduced-motion setting; a choice the player saved wins.
extern "C" EMSCRIPTEN_KEEPALIVE void depthrun_set_reduced_motion(int reduced) {
    MotionPreference::SetPrefersReduced(reduced != 0);
}
#endif
