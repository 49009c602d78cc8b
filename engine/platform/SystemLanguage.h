#pragma once
// The device's preferred language as a lower-case ISO 639 code ("en", "ja", ...).
// An override (the --lang option) wins; otherwise a backend may supply the system's
// preferred locales; otherwise the LANG and LC_ALL environment variables decide.

#include <functional>
#include <string>

class SystemLanguage {
public:
    static std::string Get();
    static void SetOverride(const std::string& code);
    // A backend's source of the system language (returns "" when unknown).
    static void SetSource(std::function<std::string()> source);
    static void Reset();
};
