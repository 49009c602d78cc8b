// Every numeric option and ad setting: the bound itself is accepted, a step beyond it, nan
// and inf are refused (see README.md, "Command line").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "sdk/ads/AdNetworkSettings.h"

namespace {

// Feeds values at and just past their limits, as text, to the command line parser and the ad
// settings parser. Both are held to one contract: a result comes back exactly when the error
// string stays empty. Each row is parsed alone with a fresh error string, so rows can be added or
// reordered freely.
TEST(OptionBounds, EachBoundIsAcceptedAndAStepBeyondRefused) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    // Zero is a case of its own: a mistake rate of 0 is accepted, while --max-seconds must be
    // above zero, so 1e-9 passes and -0 does not. A safe area takes exactly four numbers, and an
    // empty one between commas is not read as 0.
    const Case cases[] = {
        {{"--fps", "1000"}, true},
        {{"--fps", "1001"}, false},
        {{"--fps", "9223372036854775808"}, false},  // beyond long: strtol saturates
        {{"--screen", "4096x4096"}, true},
        {{"--screen", "4097x800"}, false},
        {{"--screen", "450x4097"}, false},
        {{"--safe-area", "59,0,34,0"}, true},
        {{"--safe-area", "4096,4096,4096,4096"}, true},
        {{"--safe-area", "4097,0,0,0"}, false},
        {{"--safe-area", "0,0,-1,0"}, false},
        {{"--safe-area", "59,0,34"}, false},
        {{"--safe-area", "59,0,34,0,0"}, false},
        {{"--safe-area", "59,,34,0"}, false},
        {{"--seed", "0"}, true},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "18446744073709551616"}, false},  // strtoull saturates: not taken as 2^64 - 1
        {{"--max-seconds", "1e9"}, true},
        {{"--max-seconds", "1000000000.001"}, false},
        {{"--max-seconds", "1e-9"}, true},
        {{"--max-seconds", "inf"}, false},
        {{"--max-seconds", "nan"}, false},
        {{"--max-seconds", "-0"}, false},
        {{"--autoplay-mistakes", "1"}, true},
        {{"--autoplay-mistakes", "0"}, true},
        {{"--autoplay-mistakes", "inf"}, false},
        {{"--autoplay-mistakes", "nan"}, false},
    };
    for (const Case& c : cases) {
        // Reads the second argument unchecked, so a row needs a value after its option.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::string error;
        const auto options = CommandLine::Parse(c.args, error);
        EXPECT_EQ(options.has_value(), c.accepted) << error;
        EXPECT_EQ(error.empty(), c.accepted);
    }
    std::string error;
    // The table shows only that the largest seed is accepted; this shows that all 64 bits arrive
    // unchanged.
    EXPECT_EQ(CommandLine::Parse({"--seed", "18446744073709551615"}, error)->seed, 18446744073709551615u);
}

TEST(OptionBounds, AdSecondsAreFiniteAndAtMostAnHour) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // 3600.01 is refused, so a fraction is not cut off before the comparison with the limit. The
    // word never is accepted for init in place of a number.
    const Case cases[] = {
        {"init=3600,load=3600,length=3600", true},
        {"init=3600.01", false},
        {"load=3601", false},
        {"length=1e9", false},
        {"length=inf", false},
        {"length=nan", false},
        {"init=never,length=0", true},
        {"fill=1,reward=0", true},
        {"fill=inf", false},
        {"fill=nan", false},
        {"reward=nan", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto settings = ads::AdNetworkSettings::Parse(c.text, error);
        EXPECT_EQ(settings.has_value(), c.accepted) << error;
        EXPECT_EQ(error.empty(), c.accepted);
        // A refused row holds no settings to look into.
        if (settings) {
            EXPECT_LE(settings->lengthSeconds, ads::AdNetworkSettings::kMaxSeconds);
        }
    }
}

}  // namespace
