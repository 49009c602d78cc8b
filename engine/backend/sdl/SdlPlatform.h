#pragma once
// What the machine offers through SDL without opening a window.

#include <string>

class SdlPlatform {
public:
    // SDL's per-user data folder for the game ("" when SDL cannot tell). In the browser, the
    // folder that the page keeps in IndexedDB (mounted before the game starts).
    static std::string PrefPath();
    // Hands the data folder on to lasting storage after a save: the browser's IndexedDB.
    // Nothing to do on the desktop, where files last by themselves.
    static void PersistData();
    // The first of the system's preferred languages ("" when unknown).
    static std::string PreferredLanguage();
    // Opens a web address with the system's handler (SDL_OpenURL).
    static bool OpenUrl(const std::string& url);
};
