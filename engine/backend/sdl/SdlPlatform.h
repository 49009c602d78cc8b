#pragma once
// What the machine offers through SDL without opening a window.

#include <string>

class SdlPlatform {
public:
    // SDL's per-user data folder for the game ("" when SDL cannot tell).
    static std::string PrefPath();
    // The first of the system's preferred languages ("" when unknown).
    static std::string PreferredLanguage();
};
