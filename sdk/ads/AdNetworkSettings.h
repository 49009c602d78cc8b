#pragma once
// How the ad network stand-in behaves, from "--ads KEY=VALUE,...":
//   init   seconds until initialised, or "never"      (default 1)
//   fill   share of loads that succeed, 0..1          (default 0.9)
//   load   seconds a load takes                       (default 0.5)
//   length seconds an ad lasts                        (default 3)
//   reward 1: a rewarded ad is watched to the end, 0: closed early (default 1)
// Seconds are finite, from 0 to kMaxSeconds: an open ad stands the game still for its length.

#include <optional>
#include <string>
#include <string_view>

namespace ads {

struct AdNetworkSettings {
    static constexpr double kMaxSeconds = 3600.0;

    std::optional<double> initSeconds = 1.0;  // nothing: never initialises
    double fill = 0.9;
    double loadSeconds = 0.5;
    double lengthSeconds = 3.0;
    bool rewardWatched = true;

    // Parses the option text; on a bad entry returns nothing and sets `error`.
    static std::optional<AdNetworkSettings> Parse(std::string_view text, std::string& error);
};

}  // namespace ads
