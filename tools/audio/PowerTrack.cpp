/*
 * Runs one filter per channel over the sound in a single pass and notes the running sum of squares
 * at each requested position.
 */
#include "tools/audio/PowerTrack.h"

#include <cmath>
#include <limits>

#include "tools/audio/WeightingFilter.h"

std::vector<double> PowerTrack::SumsAt(const AudioBuffer& sound, bool phone, const std::vector<std::size_t>& at) {
    std::vector<WeightingFilter> filters(sound.channels.size(), WeightingFilter(sound.sampleRate, phone));
    std::vector<double> sums;
    sums.reserve(at.size());
    double sum = 0.0;
    std::size_t next = 0;
    for (std::size_t i = 0; i <= sound.frames() && next < at.size(); ++i) {
        // Noted before sample i is added, so the sum covers [0, i). Repeated positions each get an
        // entry; one out of order would block all that follow.
        while (next < at.size() && at[next] == i) {
            sums.push_back(sum);
            ++next;
        }
        if (i == sound.frames()) break;
        for (std::size_t c = 0; c < filters.size(); ++c) {
            const double y = filters[c].Process(sound.channels[c][i]);
            sum += y * y;
        }
    }
    return sums;
}

double PowerTrack::Lufs(double meanSquare) {
    if (!(meanSquare > 0.0)) return -std::numeric_limits<double>::infinity();
    return -0.691 + 10.0 * std::log10(meanSquare);
}
