/*
 * Converts between calendar fields, a count of seconds and text, and reads the current local time.
 * The conversions go through a day number: ToSeconds and FromSeconds are inverses built on
 * DaysFromCivil and CivilFromDays. Both parsers fill the fields with sscanf, then accept them only
 * if the whole text was used and the date survives that round trip. The one shared state is the
 * optional fixed time in the current EngineContext, which Now returns ahead of the system clock.
 */
#include "engine/platform/LocalClock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <ctime>

#include "engine/core/EngineContext.h"

namespace {

// Returned by reference, so Fix writes through it; the value belongs to the current context.
std::optional<LocalDateTime>& Fixed() { return EngineContext::Current().installed.fixedLocalTime; }

// Days since 0001-01-01 of a Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts a leap day at the end of its year: January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // March is month 0 here; 153 days per five months gives each month's start, so 1 January is
    // day 306, the offset taken off below.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0001-01-01 is day 0
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    // The corrections keep a leap year's last day in its year: day 1460 gives 1459 / 365 = 3, not
    // 4.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

bool Valid(const LocalDateTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return false;
    }
    // The day has no upper check above: 31 April comes back as 1 May and so differs.
    return LocalDateTime::FromSeconds(t.ToSeconds()) == t;  // rejects 31 April and the like
}

}  // namespace

std::int64_t LocalDateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t seconds) {
    LocalDateTime t;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division rounds toward zero, so a negative count borrows a day: -1 becomes day -1 with 86399
    // seconds left, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

#ifdef __EMSCRIPTEN__
// The page's local time from one Date: the C library's localtime works the time zone out again
// on every call, with several Dates and a formatted zone name each time.
EM_JS(void, depthrun_local_now, (int* fields), {
    const now = new Date();
    const values = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes(), now.getSeconds()];
    for (let i = 0; i < values.length; i++) HEAP32[(fields >> 2) + i] = values[i];
});
#endif

LocalDateTime LocalClock::Now() {
    if (Fixed()) return *Fixed();
#ifdef __EMSCRIPTEN__
    int f[6] = {};
    depthrun_local_now(f);
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
#else
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
#endif
}

void LocalClock::Fix(std::optional<LocalDateTime> fixed) { Fixed() = fixed; }

std::string LocalClock::Format(const LocalDateTime& t, const std::string& culture) {
    char text[48];
    if (culture == "ja") {
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    } else {
        // Hours 0 and 12 both print as 12; 13 prints as 1.
        const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", t.month, t.day, t.year, h12, t.minute, t.second,
                      t.hour < 12 ? "AM" : "PM");
    }
    return text;
}

std::optional<LocalDateTime> LocalClock::Parse(const std::string& text, const std::string& culture) {
    LocalDateTime t;
    int used = 0;
    if (culture == "ja") {
        if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                        &used) != 6) {
            return std::nullopt;
        }
    } else {
        char half[3] = {};
        if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s%n", &t.month, &t.day, &t.year, &t.hour, &t.minute,
                        &t.second, half, &used) != 7) {
            return std::nullopt;
        }
        const std::string h(half);
        if ((h != "AM" && h != "PM") || t.hour < 1 || t.hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 9 PM becomes 21.
        t.hour = t.hour % 12 + (h == "PM" ? 12 : 0);
    }
    // sscanf ignores what follows its last field, so the length check refuses trailing text.
    if (static_cast<std::size_t>(used) != text.size() || !Valid(t)) return std::nullopt;
    return t;
}

std::string LocalClock::FormatIso(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

std::optional<LocalDateTime> LocalClock::ParseIso(const std::string& text) {
    LocalDateTime t;
    int used = 0;
    // %n is not counted in the result, hence six; the field widths stop a long number from running
    // into the next field.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour,
                                         &t.minute, &t.second, &used) != 6) {
        return std::nullopt;
    }
    if (used != 19 || !Valid(t)) return std::nullopt;
    return t;
}
