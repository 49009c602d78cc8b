#pragma once
// Opens a web address in the device's browser or store. Only http and https addresses are
// opened, and never through a shell; anything else is refused and logged.

#include <functional>
#include <string>

class WebLink {
public:
    // Opens `url`; false when it was refused or the system could not open it.
    static bool Open(const std::string& url);
    // Whether `url` is an http or https address without control characters or spaces.
    static bool IsAllowed(const std::string& url);
    // The system's opener (the SDL backend installs SDL_OpenURL); without one, an allowed
    // address is only logged.
    static void SetOpener(std::function<bool(const std::string&)> opener);
};
