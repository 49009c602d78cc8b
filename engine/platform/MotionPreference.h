#pragma once
// Whether the player has asked the system for less motion on screen: in the browser the
// page's `prefers-reduced-motion: reduce` media query; on the desktop and headless, no.

class MotionPreference {
public:
    // True when the system asks for reduced motion; read each time (it may change).
    static bool PrefersReduced();
};
