#pragma once
// What the machine offers through SDL without opening a window.

#include <string>

class SdlPlatform {
public:
    // SDL's per-user data folder for the game ("" when SDL cannot tell, `error` then says why:
    // no HOME, a folder it cannot make). In the browser, the
    // folder that the page keeps in IndexedDB (mounted before the game starts).
    static std::string PrefPath(std::string* error = nullptr);
    // Hands the data folder on to lasting storage after a save: the browser's IndexedDB, and
    // only from the page that plays (docs/web.md, "One copy plays"). Nothing to do on the
    // desktop, where files last by themselves.
    static void PersistData();
    // The first of the system's preferred languages ("" when unknown).
    static std::string PreferredLanguage();
    // True where SDL's preferred locales are the system's own answer (the browser, phones,
    // macOS, Windows). On the Linux and BSD desktop SDL reads only LANG and LANGUAGE, so
    // there the environment is asked directly, in POSIX order (SystemLanguage).
    static constexpr bool kLocalesAreTheSystems =
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
        false;
#else
        true;
#endif
    // Opens a web address with the system's handler (SDL_OpenURL).
    static bool OpenUrl(const std::string& url);
};
