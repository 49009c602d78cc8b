#include "engine/core/Random.h"

#include <cstdint>
#include <random>

#include "engine/core/EngineContext.h"

namespace {
std::mt19937_64& Engine() { return EngineContext::Current().random; }
}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
    // 24 random bits give every float in [0, 1] on a uniform grid, both ends included.
    const std::uint64_t bits = Engine()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Multiply-shift instead of a std distribution: the same draws on every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t high = Engine()() >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((high * span) >> 32));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }
