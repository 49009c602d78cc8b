#include "tools/audio/RepeatFinder.h"

#include <algorithm>
#include <cmath>
#include <vector>

// First a coarse pass compares the RMS of 20 ms frames at every lag of whole frames; a lag
// whose RMS envelope matches over a stretch (the true lag lies within a frame of it) is then
// searched sample by sample around it on a short loud piece, and a lag that matches there is
// confirmed on whole stretches of samples.
namespace {

constexpr double kCoarseTolerance = 0.25;  // the RMS envelope of a lag a frame off may differ this much
constexpr std::size_t kProbeSamples = 1024;

struct Signal {
    std::vector<float> mono;      // the channels' sum
    std::vector<double> frameRms; // RMS of each whole frame
    std::size_t frame = 1;        // samples per frame
    std::size_t minLag = 1;       // samples
    std::size_t stretch = 1;      // samples
};

Signal Prepare(const AudioBuffer& sound, double minLagSeconds, double stretchSeconds) {
    Signal s;
    s.mono.assign(sound.frames(), 0.0f);
    for (const auto& channel : sound.channels) {
        for (std::size_t i = 0; i < channel.size(); ++i) s.mono[i] += channel[i];
    }
    s.frame = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(sound.sampleRate * RepeatFinder::kFrameSeconds)));
    s.minLag = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(minLagSeconds * sound.sampleRate)));
    s.stretch = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(stretchSeconds * sound.sampleRate)));
    for (std::size_t at = 0; at + s.frame <= s.mono.size(); at += s.frame) {
        double energy = 0.0;
        for (std::size_t i = at; i < at + s.frame; ++i) energy += static_cast<double>(s.mono[i]) * s.mono[i];
        s.frameRms.push_back(std::sqrt(energy / static_cast<double>(s.frame)));
    }
    return s;
}

// Whether some run of `width` consecutive blocks has difference energy within `tolerance`
// of its signal energy (and any signal at all); `start` gets the best run's first block.
bool BestRun(const std::vector<double>& diff, const std::vector<double>& energy, std::size_t width,
             double tolerance, std::size_t& start) {
    if (width == 0 || diff.size() < width) return false;
    double d = 0.0, e = 0.0, best = tolerance;
    bool found = false;
    for (std::size_t k = 0; k < diff.size(); ++k) {
        d += diff[k];
        e += energy[k];
        if (k >= width) {
            d -= diff[k - width];
            e -= energy[k - width];
        }
        if (k + 1 < width || !(e > 1e-12)) continue;
        if (std::max(0.0, d) <= best * e) {
            best = std::max(0.0, d) / e;
            start = k + 1 - width;
            found = true;
        }
    }
    return found;
}

// Whether the RMS envelope at `lagFrames` matches over a stretch; `start` gets its first frame.
bool CoarseMatch(const Signal& s, std::size_t lagFrames, std::size_t& start) {
    const auto& r = s.frameRms;
    const std::size_t count = r.size() - lagFrames;
    std::vector<double> diff(count), energy(count);
    for (std::size_t i = 0; i < count; ++i) {
        diff[i] = (r[i + lagFrames] - r[i]) * (r[i + lagFrames] - r[i]);
        energy[i] = r[i] * r[i];
    }
    const std::size_t width = (s.stretch + s.frame - 1) / s.frame;
    return BestRun(diff, energy, width, kCoarseTolerance, start);
}

// Whether the samples at `lag` match over a whole stretch somewhere.
bool Confirm(const Signal& s, std::size_t lag) {
    std::vector<double> diff, energy;
    for (std::size_t at = 0; at + s.frame + lag <= s.mono.size(); at += s.frame) {
        double d = 0.0, e = 0.0;
        for (std::size_t i = at; i < at + s.frame; ++i) {
            const double delta = static_cast<double>(s.mono[i + lag]) - s.mono[i];
            d += delta * delta;
            e += static_cast<double>(s.mono[i]) * s.mono[i];
        }
        diff.push_back(d);
        energy.push_back(e);
    }
    std::size_t start = 0;
    return BestRun(diff, energy, (s.stretch + s.frame - 1) / s.frame, RepeatFinder::kTolerance, start);
}

// Whether the probe at `probe` (of energy `energy`) comes again at `lag`; gives up as soon as
// it cannot.
bool ProbeMatches(const Signal& s, std::size_t probe, double energy, std::size_t lag) {
    const double limit = RepeatFinder::kTolerance * energy;
    double d = 0.0;
    for (std::size_t i = probe; i < probe + kProbeSamples && d <= limit; ++i) {
        const double delta = static_cast<double>(s.mono[i + lag]) - s.mono[i];
        d += delta * delta;
    }
    return energy > 0.0 && d <= limit;
}

// The smallest confirmed sample lag within a frame of `lagFrames`, probing the loudest frame
// of the stretch that matched coarsely from `startFrame`.
std::optional<std::size_t> Refine(const Signal& s, std::size_t lagFrames, std::size_t startFrame) {
    const std::size_t width = (s.stretch + s.frame - 1) / s.frame;
    const auto first = s.frameRms.begin() + static_cast<std::ptrdiff_t>(startFrame);
    const auto loudest = std::max_element(first, first + static_cast<std::ptrdiff_t>(width));
    const auto probe = static_cast<std::size_t>(loudest - s.frameRms.begin()) * s.frame;
    double energy = 0.0;
    for (std::size_t i = probe; i < std::min(probe + kProbeSamples, s.mono.size()); ++i) energy += static_cast<double>(s.mono[i]) * s.mono[i];
    const std::size_t centre = lagFrames * s.frame;
    const std::size_t low = std::max(s.minLag, centre > s.frame ? centre - s.frame : 0);
    for (std::size_t lag = low; lag <= centre + s.frame; ++lag) {
        if (probe + lag + kProbeSamples > s.mono.size()) break;
        if (ProbeMatches(s, probe, energy, lag) && Confirm(s, lag)) return lag;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> RepeatFinder::Find(const AudioBuffer& sound, double minLagSeconds, double stretchSeconds) {
    const Signal s = Prepare(sound, minLagSeconds, stretchSeconds);
    const std::size_t width = (s.stretch + s.frame - 1) / s.frame;
    const std::size_t frames = s.frameRms.size();
    for (std::size_t lagFrames = std::max<std::size_t>(1, s.minLag / s.frame); lagFrames + width <= frames; ++lagFrames) {
        std::size_t start = 0;
        if (!CoarseMatch(s, lagFrames, start)) continue;
        if (const auto lag = Refine(s, lagFrames, start)) return lag;
    }
    return std::nullopt;
}
