#pragma once
// The device's preferred language as a lower-case ISO 639 code ("en", "ja", ...).
// An override (the --lang option) wins; otherwise a backend may supply the system's
// preferred locales (where they are the system's answer: the browser, phones, macOS,
// Windows); otherwise the environment decides, as POSIX orders it: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, where "C" and "POSIX" mean English.

#include <functional>
#include <string>

class SystemLanguage {
public:
    static std::string Get();
    static void SetOverride(const std::string& code);
    // A backend's source of the system language (returns "" when unknown).
    static void SetSource(std::function<std::string()> source);
    // The language that the environment names, read through `getenv` (English when none).
    static std::string FromEnvironment(const std::function<const char*(const char*)>& getenv);
};
