// Web addresses, local date and time, the system language.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/WebLink.h"

// Checks the address opener, the local clock and the system language by putting controlled inputs
// in place of the real ones: an opener that records addresses, a fixed time, a language source and
// a lookup function for environment variables. The opener, clock, override and source are set
// through static calls and outlast a test body, so each test that sets one clears it again at its
// end.
TEST(WebLink, OpensOnlyHttpAndHttpsAddresses) {
    std::vector<std::string> opened;
    WebLink::SetOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LogCapture log;
    for (const char* ok : {"https://play.example.com/store/apps/details?id=x", "HTTP://example.com/a"}) EXPECT_TRUE(WebLink::Open(ok));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "https://x\n;rm -rf /",
                            "market://details?id=x", ""}) {
        EXPECT_FALSE(WebLink::Open(bad)) << bad;
    }
    EXPECT_EQ(opened.size(), 2u);
    // One warning for each of the seven refused addresses, the empty one included; the two
    // accepted ones add none.
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 7);
    // The opener holds a reference to the local vector, so it must be gone before the test
    // returns.
    WebLink::SetOpener(nullptr);
}

TEST(LocalClock, FormatsAndParsesTheGeneralDateAndTimeOfEachCulture) {
    struct Case {
        LocalDateTime t;
        const char* culture;
        const char* text;
    };
    // The 12-hour form turns hour 21 into 9 PM, hour 0 into 12 AM and leaves 12 as 12 PM. The "ja"
    // form pads year, month and day, but not the hour.
    const Case cases[] = {
        {{2026, 12, 22, 21, 5, 7}, "en", "12/22/2026 9:05:07 PM"},
        {{2026, 1, 2, 0, 0, 0}, "en", "1/2/2026 12:00:00 AM"},
        {{2026, 1, 2, 12, 30, 0}, "fr", "1/2/2026 12:30:00 PM"},
        {{2026, 12, 22, 21, 5, 7}, "ja", "2026/12/22 21:05:07"},
        {{1, 1, 1, 0, 0, 0}, "ja", "0001/01/01 0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalClock::Format(c.t, c.culture), c.text);
        // Parsing must give back the very value that was formatted, so both directions share one
        // table.
        EXPECT_EQ(LocalClock::Parse(c.text, c.culture), c.t) << c.text;
    }
    for (const char* bad : {"", "2026/12/22 21:05:07", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "1/2/2026 13:00:00 PM",
                            "1/2/2026 1:00:00 PM trailing"}) {
        EXPECT_FALSE(LocalClock::Parse(bad, "en")) << bad;
    }
    EXPECT_FALSE(LocalClock::Parse("12/22/2026 9:05:07 PM", "ja"));
}

TEST(LocalClock, SecondsCountAcrossMonthsYearsAndLeapDays) {
    const LocalDateTime t{2024, 2, 28, 23, 59, 59};
    EXPECT_EQ(LocalDateTime::FromSeconds(t.ToSeconds() + 1), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
    // 86401 is one day and one second: from 23:59:59 on 28 February it passes the whole leap day
    // and lands on 1 March.
    EXPECT_EQ(LocalDateTime::FromSeconds(t.ToSeconds() + 86401), (LocalDateTime{2024, 3, 1, 0, 0, 0}));
    EXPECT_EQ(LocalDateTime::Min().ToSeconds(), 0);
    LocalClock::Fix(t);
    EXPECT_EQ(LocalClock::Now(), t);
    LocalClock::Fix(std::nullopt);
    // With the fixed time released, the result varies, so only a lower bound can be checked.
    EXPECT_GE(LocalClock::Now().year, 2024);
}

TEST(SystemLanguage, AnOverrideWinsThenTheSystemThenTheEnvironment) {
    // An override left set would hide the source, so it is cleared first.
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
    SystemLanguage::SetSource([] { return std::string("ja"); });
    EXPECT_EQ(SystemLanguage::Get(), "ja");
    SystemLanguage::SetOverride("en");
    EXPECT_EQ(SystemLanguage::Get(), "en");
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
}

TEST(SystemLanguage, TheEnvironmentIsReadInPosixOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", nullptr, "en_US.UTF-8", "ja"},  // LC_ALL before LANG
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja"},  // LC_MESSAGES before LANG
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"},
        {"", "", "ja_JP.UTF-8", "ja"},                  // empty means unset
        {"C", nullptr, "ja_JP.UTF-8", "en"},            // the first non-empty wins, C is English
        {nullptr, "POSIX", "ja_JP", "en"},
        {nullptr, nullptr, "ja", "ja"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "@euro", "en"},              // nothing that names a language
    };
    for (const Case& c : cases) {
        // Stands in for the process environment, with nullptr meaning an unset variable.
        const auto getenv = [&c](const char* name) -> const char* {
            const std::string var = name;
            if (var == "LC_ALL") return c.lcAll;
            if (var == "LC_MESSAGES") return c.lcMessages;
            if (var == "LANG") return c.lang;
            return nullptr;
        };
        // Streaming a null char pointer is undefined, so unset variables print as "-".
        EXPECT_EQ(SystemLanguage::FromEnvironment(getenv), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}
