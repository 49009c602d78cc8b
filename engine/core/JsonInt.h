#pragma once
// A JSON number as a 32-bit integer: nothing for a value that is not a whole number or does
// not fit (unsigned values beyond 2^63 included, which int64 would wrap).

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

inline std::optional<int> JsonToInt32(const nlohmann::json& value) {
    constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<int>::max());
    constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<int>::min());
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto v = value.get<std::int64_t>();
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int>(v);
}
