#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

std::string SdlPlatform::PrefPath() {
    char* path = SDL_GetPrefPath("DepthRun", "depthrun");
    if (!path) return "";
    std::string result(path);
    SDL_free(path);
    return result;
}

std::string SdlPlatform::PreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "";
    std::string language = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return language;
}

bool SdlPlatform::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
