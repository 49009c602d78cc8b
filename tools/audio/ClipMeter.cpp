/*
 * Asks PowerTrack for the running sum at every sample boundary, so the clip's mean square is the
 * last sum over the frame count and each window's energy is one subtraction.
 */
#include "tools/audio/ClipMeter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "tools/audio/PowerTrack.h"

ClipReport ClipMeter::Measure(const AudioBuffer& sound, bool phone, double windowSeconds) {
    const std::size_t frames = sound.frames();
    std::vector<std::size_t> at(frames + 1);
    std::iota(at.begin(), at.end(), std::size_t{0});
    const std::vector<double> sums = PowerTrack::SumsAt(sound, phone, at);
    ClipReport report;
    if (frames == 0) {
        report.loudness = report.loudestWindow = PowerTrack::Lufs(0.0);
        return report;
    }
    report.loudness = PowerTrack::Lufs(sums[frames] / static_cast<double>(frames));
    // At 48000 Hz 0.12 s is 5760 samples; a clip of 3000 uses 3000, so the loop below runs at
    // least once.
    const auto window = std::clamp<std::size_t>(static_cast<std::size_t>(std::llround(windowSeconds * sound.sampleRate)), 1, frames);
    double loudest = 0.0;
    for (std::size_t i = 0; i + window <= frames; ++i) loudest = std::max(loudest, sums[i + window] - sums[i]);
    report.loudestWindow = PowerTrack::Lufs(loudest / static_cast<double>(window));
    return report;
}
