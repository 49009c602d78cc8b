// Where a sound starts over: repeated random patterns, which only a sample-for-sample match
// can tell apart, and noise that never repeats.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "tests/tools/audio_meter/MeterSignals.h"
#include "tools/audio/RepeatFinder.h"

using namespace meter_test;

struct RepeatCase {
    const char* what;
    int rate;
    std::size_t pattern;  // samples of the repeated random pattern
    double seconds;       // length of the sound
    double hiss;          // peak of noise of its own added to each channel (0: none)
    std::optional<std::size_t> expected;
};
std::ostream& operator<<(std::ostream& out, const RepeatCase& c) { return out << c.what; }

class RepeatOfPattern : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatOfPattern, IsThePatternsLength) {
    const RepeatCase c = GetParam();
    const auto count = static_cast<std::size_t>(c.seconds * c.rate);
    auto left = Repeated(Noise(1, c.pattern, 0.5), count);
    auto right = Repeated(Noise(2, c.pattern, 0.5), count);
    if (c.hiss > 0) {
        const auto hissL = Noise(3, count, c.hiss), hissR = Noise(4, count, c.hiss);
        for (std::size_t i = 0; i < count; ++i) {
            left[i] += hissL[i];
            right[i] += hissR[i];
        }
    }
    EXPECT_EQ(RepeatFinder::Find(Stereo(c.rate, left, right), 1.0, 8.0), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RepeatOfPattern,
    ::testing::Values(RepeatCase{"3 s at 48 kHz", 48000, 144000, 20.0, 0.0, 144000},
                      RepeatCase{"a lag between two 20 ms frames", 48000, 144590, 20.0, 0.0, 144590},
                      RepeatCase{"44.1 kHz, 1.5 s", 44100, 66150, 15.0, 0.0, 66150},
                      RepeatCase{"noise 50 dB down on each repeat: within -40 dB", 48000, 144000, 20.0, 0.0016, 144000},
                      RepeatCase{"noise 20 dB down: not a repeat", 48000, 144000, 20.0, 0.05, std::nullopt},
                      RepeatCase{"a lag under 1 s does not count, its multiples do", 48000, 36000, 12.0, 0.0, 72000}));

TEST(Repeat, NoneInNoise) {
    EXPECT_EQ(RepeatFinder::Find(Mono(48000, Noise(7, 20 * 48000, 0.5)), 1.0, 8.0), std::nullopt);
}

TEST(Repeat, AStretchShorterThanAskedForIsNoRepeat) {
    const int rate = 48000;
    auto s = Noise(8, 20 * rate, 0.5);
    std::copy(s.begin() + 2 * rate, s.begin() + 4 * rate, s.begin() + 12 * rate);  // 2 s again 10 s later
    const AudioBuffer sound = Mono(rate, s);
    EXPECT_EQ(RepeatFinder::Find(sound, 1.0, 8.0), std::nullopt);
    EXPECT_EQ(RepeatFinder::Find(sound, 1.0, 1.5), std::optional<std::size_t>(10 * rate));
}

TEST(Repeat, NoneInSilence) {
    // Nothing to compare: a stretch without energy matches anything.
    EXPECT_EQ(RepeatFinder::Find(Mono(48000, Silence(48000, 20.0)), 1.0, 8.0), std::nullopt);
}
