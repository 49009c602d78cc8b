/*
 * Turns headless frame numbers into sample positions and measures a window of fixed length from
 * each. The edges of the windows go into one sorted list, so the sound is filtered once however
 * many onsets there are, and each edge's sum is then looked up by binary search.
 */
#include "tools/audio/EventWindows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/audio/PowerTrack.h"

std::size_t EventWindows::Onset(long long frame, double fps, int sampleRate) {
    // A small allowance so that a frame whose start falls on a whole sample is not one short;
    // a frame before the start or absurdly late lands past any end.
    constexpr double kFar = 1e15;
    const double at = std::floor(static_cast<double>(frame) * sampleRate / fps + 1e-6);
    // NaN and infinite positions fail this test too and become kFar, which leaves room to add a
    // window length without wrapping.
    return static_cast<std::size_t>(at >= 0.0 && at < kFar ? at : kFar);
}

std::vector<double> EventWindows::Loudness(const AudioBuffer& sound, const std::vector<std::size_t>& onsets,
                                           double seconds, bool phone) {
    const auto length = static_cast<std::size_t>(std::llround(seconds * sound.sampleRate));
    std::vector<std::size_t> bounds;
    for (const std::size_t onset : onsets) {
        if (length == 0 || onset + length > sound.frames()) continue;
        bounds.push_back(onset);
        bounds.push_back(onset + length);
    }
    // SumsAt walks forward only, so the edges must ascend; sums[i] then belongs to bounds[i].
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    const std::vector<double> sums = PowerTrack::SumsAt(sound, phone, bounds);
    const auto sumAt = [&](std::size_t at) {
        return sums[static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), at) - bounds.begin())];
    };
    std::vector<double> loudness;
    for (const std::size_t onset : onsets) {
        // Must stay the same test as in the first loop, since sumAt expects its edge to be in
        // `bounds`.
        if (length == 0 || onset + length > sound.frames()) {
            loudness.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        const double energy = std::max(0.0, sumAt(onset + length) - sumAt(onset));
        loudness.push_back(PowerTrack::Lufs(energy / static_cast<double>(length)));
    }
    return loudness;
}

double EventWindows::Median(std::vector<double> values) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    // NaN has no place in the sort's order, so the NaN entries that Loudness gives must be removed
    // before the call.
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    if (values.size() % 2 == 1) return values[mid];
    if (values[mid - 1] == values[mid]) return values[mid];  // also two equal infinities
    return (values[mid - 1] + values[mid]) / 2.0;
}
