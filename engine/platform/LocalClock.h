#pragma once
// Local date and time, and its text in the general format of a culture: "en" writes
// "12/22/2026 9:05:07 PM" (month/day/year, 12-hour), "ja" writes "2026/12/22 21:05:07".
// Parsing accepts what formatting writes. Tests can fix the clock.

#include <cstdint>
#include <optional>
#include <string>

struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 0001-01-01 00:00:00 (proleptic Gregorian), for comparisons and sums.
    std::int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(std::int64_t seconds);
    // The smallest representable date and time.
    static LocalDateTime Min() { return {}; }
    bool operator==(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    static LocalDateTime Now();
    // Fixes Now() (tests); nothing restores the system clock.
    static void Fix(std::optional<LocalDateTime> fixed);

    // `culture` is a language code ("en", "ja", ...); every other than "ja" writes as "en".
    static std::string Format(const LocalDateTime& t, const std::string& culture);
    static std::optional<LocalDateTime> Parse(const std::string& text, const std::string& culture);
    // The invariant form for storage, the same in every culture: "2026-12-22T21:05:07".
    static std::string FormatIso(const LocalDateTime& t);
    static std::optional<LocalDateTime> ParseIso(const std::string& text);
};
