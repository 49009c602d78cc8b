/*
 * Turns the option text into settings by starting from the defaults and overwriting one field per
 * entry. The first bad entry ends the parse with a message and no settings; a key given twice
 * keeps its last value.
 */
#include "sdk/ads/AdNetworkSettings.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace ads {

namespace {

// A finite number >= 0: nan and inf never.
bool ParseNumber(const std::string& text, double& out) {
    // On empty text strtod stops at the terminator, which the check below would take for a valid
    // 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The end must be reached, so trailing text as in "3s" is refused.
    return end && *end == '\0' && std::isfinite(out) && out >= 0.0;
}

std::string SecondsText() { return std::to_string(static_cast<int>(AdNetworkSettings::kMaxSeconds)); }

}  // namespace

std::optional<AdNetworkSettings> AdNetworkSettings::Parse(std::string_view text, std::string& error) {
    AdNetworkSettings s;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // Without a further comma, start moves past the size and ends the loop: "fill=0.5,load=1"
        // gives starts 0, 9 and 16.
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        if (item.empty()) continue;
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            error = "'" + item + "' is not KEY=VALUE";
            return std::nullopt;
        }
        const std::string key = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        double number = 0.0;
        // These keys share one upper limit, tested before their own branches, which can then store
        // the number as it is.
        const bool seconds = key == "init" || key == "load" || key == "length";
        if (key == "init" && value == "never") {
            s.initSeconds.reset();
        } else if (!ParseNumber(value, number)) {
            error = "'" + value + "' is not a number >= 0 for " + key;
            return std::nullopt;
        } else if (seconds && number > kMaxSeconds) {
            error = key + " is seconds from 0 to " + SecondsText() + ", not " + value;
            return std::nullopt;
        } else if (key == "init") {
            s.initSeconds = number;
        } else if (key == "fill" && number <= 1.0) {
            s.fill = number;
        } else if (key == "load") {
            s.loadSeconds = number;
        } else if (key == "length") {
            s.lengthSeconds = number;
        } else if (key == "reward" && (number == 0.0 || number == 1.0)) {
            s.rewardWatched = number == 1.0;
        } else {
            // A known key also lands here when its value fails the branch condition, such as
            // fill=1.5 or reward=2.
            error = "unknown key or value out of range: " + item;
            return std::nullopt;
        }
    }
    return s;
}

}  // namespace ads
