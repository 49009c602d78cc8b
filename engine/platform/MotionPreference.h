#pragma once
// Whether the player has asked the system for less motion on screen: in the browser the
// page's `prefers-reduced-motion: reduce` media query, which the page reports when the game
// starts and whenever it changes (web/screen-fit.js); on the desktop and headless, no.

class MotionPreference {
public:
    // True when the system asks for reduced motion, as last reported.
    static bool PrefersReduced();
    // The platform's report (the page, through depthrun_set_reduced_motion).
    static void SetPrefersReduced(bool reduced);
};
