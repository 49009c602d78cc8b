#pragma once
// What the machine offers through SDL without opening a window.

#include <string>

class SdlPlatform {
public:
    // SDL's per-user data folder for the game ("" when SDL cannot tell).
    static std::string PrefPath();
    // The first of the system's preferred languages ("" when unknown).
    static std::string PreferredLanguage();
    // Opens a web address with the system's handler (SDL_OpenURL).
    static bool OpenUrl(const std::string& url);
};
