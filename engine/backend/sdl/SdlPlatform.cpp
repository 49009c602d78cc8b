#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

std::string SdlPlatform::PrefPath([[maybe_unused]] std::string* error) {
#ifdef __EMSCRIPTEN__
    return "/data";  // web/pre.js mounts it
#else
    char* path = SDL_GetPrefPath("DepthRun", "depthrun");
    if (!path) {
        if (error) *error = SDL_GetError();
        return "";
    }
    std::string result(path);
    SDL_free(path);
    return result;
#endif
}

std::string SdlPlatform::PreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "";
    std::string language = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return language;
}

bool SdlPlatform::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void SdlPlatform::PersistData() {
#ifdef __EMSCRIPTEN__
    // web/pre.js copies the folder to IndexedDB in the background, one copy at a time, and only
    // while this page holds the game (web/one-copy.js); a failure only costs what was saved
    // since the last copy that worked, so it is reported and play goes on.
    EM_ASM({ Module.persistData(); });
#endif
}
