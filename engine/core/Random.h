#pragma once
// The seeded source of every random draw, so that a headless run can be repeated.

#include <cstdint>

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
};
