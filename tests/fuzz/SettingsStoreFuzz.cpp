// The settings store's reader on any file content. A JSON object within the store's bounds
// (its size, and its nesting measured here on the parsed document) loads; anything else is
// refused with a reason and leaves an empty store. Reads give the stored value when it has
// the asked type (integers only in 32 bits) and the default otherwise, the store writes back
// what it read, and a stored time (the in-house window's last showing) either reads as a
// date that writes and reads back as itself, or not at all.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/platform/LocalClock.h"
#include "engine/platform/SettingsStore.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT_MAX);
    }
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

// Objects and arrays inside one another, the outermost counted.
int Depth(const nlohmann::json& value) {
    if (!value.is_structured()) return 0;
    int inner = 0;
    for (const auto& child : value) inner = std::max(inner, Depth(child));
    return inner + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json expected = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const bool readable = !expected.is_discarded() && expected.is_object() && size <= SettingsStore::kMaxFileBytes &&
                          Depth(expected) <= SettingsStore::kMaxDepth;

    SettingsStore store;
    store.SetInt("left over", 1);  // a load replaces everything, also on failure
    std::string error;
    const bool loaded = store.LoadFromText(text, &error);
    FUZZ_CHECK(loaded == readable);
    if (!loaded) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(!store.HasKey("left over"));
        FUZZ_CHECK(store.ToText() == "{}\n");
        return 0;
    }

    for (const auto& [key, value] : expected.items()) {
        FUZZ_CHECK(store.HasKey(key));
        if (FitsInt(value)) {
            FUZZ_CHECK(store.GetInt(key, 7) == value.get<std::int64_t>());
        } else {
            FUZZ_CHECK(store.GetInt(key, 7) == 7 && store.GetInt(key, 8) == 8);
        }
        if (value.is_string()) {
            const std::string s = value.get<std::string>();
            FUZZ_CHECK(store.GetString(key, "default") == s);
            if (const auto time = LocalClock::ParseIso(s)) FUZZ_CHECK(LocalClock::ParseIso(LocalClock::FormatIso(*time)) == time);
        } else {
            FUZZ_CHECK(store.GetString(key, "default") == "default");
        }
    }

    // What loaded saves back to the same content.
    const std::string saved = store.ToText();
    SettingsStore again;
    FUZZ_CHECK(again.LoadFromText(saved));
    FUZZ_CHECK(again.ToText() == saved);

    // Writes over whatever was there read back as written.
    if (!expected.empty()) {
        const std::string first = expected.begin().key();
        store.SetInt(first, -5);
        FUZZ_CHECK(store.GetInt(first) == -5 && store.GetString(first, "d") == "d");
        store.SetString(first, "2026-12-22T21:05:07");
        FUZZ_CHECK(LocalClock::ParseIso(store.GetString(first)).has_value());
        store.DeleteKey(first);
        FUZZ_CHECK(!store.HasKey(first) && store.GetInt(first, 3) == 3);
        // Bytes that are not UTF-8 are written as U+FFFD, never thrown on.
        store.SetString(first, std::string(text.substr(0, 8)) + "\xFF");
        SettingsStore replaced;
        FUZZ_CHECK(replaced.LoadFromText(store.ToText()));
        FUZZ_CHECK(replaced.GetString(first).size() >= 3);
    }
    return 0;
}
