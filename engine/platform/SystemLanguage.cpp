/*
 * Asks the override, then the source, both held in the current EngineContext, and falls through to
 * the environment when each gives an empty string. The answer is worked out anew on each call.
 * Override and source are returned as they stand; only environment values are cut down and
 * lower-cased.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/EngineContext.h"

namespace {

// Takes the leading letters only, so "ja_JP.UTF-8" gives "ja"; null or a value starting with a
// non-letter gives "".
std::string LanguageOfLocale(const char* locale) {
    std::string code;
    for (const char* p = locale; p && *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return code;
}
}  // namespace

std::string SystemLanguage::Get() {
    const EngineContext& c = EngineContext::Current();
    if (!c.languageOverride.empty()) return c.languageOverride;
    if (c.languageSource) {
        const std::string fromSystem = c.languageSource();
        if (!fromSystem.empty()) return fromSystem;
    }
    return FromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string SystemLanguage::FromEnvironment(const std::function<const char*(const char*)>& getenv) {
    // POSIX precedence for messages: the first of these that is set and not empty decides.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(var);
        if (!value || !*value) continue;
        const std::string code = LanguageOfLocale(value);
        // The first non-empty variable ends the search: LC_ALL="C.UTF-8" gives "en" even when LANG
        // names Japanese.
        return code.empty() || code == "c" || code == "posix" ? "en" : code;
    }
    return "en";
}

void SystemLanguage::SetOverride(const std::string& code) { EngineContext::Current().languageOverride = code; }
void SystemLanguage::SetSource(std::function<std::string()> source) { EngineContext::Current().languageSource = std::move(source); }

