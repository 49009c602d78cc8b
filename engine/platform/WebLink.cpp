/*
 * Checks an address and hands it to the opener kept in the current EngineContext. The check comes
 * first, so a refused address never reaches the opener; with no opener installed, an allowed one
 * counts as opened.
 */
#include "engine/platform/WebLink.h"

#include <cctype>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace {
std::function<bool(const std::string&)>& Opener() { return EngineContext::Current().webLinkOpener; }

// Only `s` is lower-cased, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool WebLink::IsAllowed(const std::string& url) {
    const std::size_t rest = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0 || url.size() == rest) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

void WebLink::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

bool WebLink::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refused to open '" + url + "': only http and https addresses are opened.");
        return false;
    }
    if (!Opener()) {
        Log::Info("Would open " + url);
        return true;
    }
    if (Opener()(url)) return true;
    Log::Warning("Could not open " + url + ".");
    return false;
}
