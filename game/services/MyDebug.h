#pragma once
// Build switches for debugging.

class MyDebug {
public:
    // True selects the ad network's test ad units, false the game's own (read once by AdManager).
    static constexpr bool IS_AD_TEST_MODE = false;
};
