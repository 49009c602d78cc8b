/*
 * Turns a time in seconds into a frame of the clip. FrameAt relies on FrameIndexAt staying within
 * the frames, and HasEndedAt uses the same tolerance, so both agree on boundaries.
 */
#include "engine/render/AnimationClip.h"

#include <cmath>

namespace {
// Frame times are sums of frame durations; a frame boundary reached within a microsecond counts.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

int AnimationClip::FrameIndexAt(double seconds) const {
    const int count = static_cast<int>(frames.size());
    if (count == 0 || framesPerSecond <= 0.0f) return 0;
    const double steps = std::floor((seconds + kTimeTolerance) * framesPerSecond);
    const long long index = steps < 0 ? 0 : static_cast<long long>(steps);
    // With 4 frames at 10 per second, 0.55 s is step 5: frame 1 when looping, otherwise the last,
    // 3.
    if (loop) return static_cast<int>(index % count);
    return index >= count ? count - 1 : static_cast<int>(index);
}

SpriteHandle AnimationClip::FrameAt(double seconds) const {
    if (frames.empty()) return nullptr;
    return frames[static_cast<std::size_t>(FrameIndexAt(seconds))];
}

double AnimationClip::Length() const {
    return framesPerSecond > 0.0f ? static_cast<double>(frames.size()) / framesPerSecond : 0.0;
}

// A non-looping clip without frames or rate has length 0 and so has ended at 0.
bool AnimationClip::HasEndedAt(double seconds) const { return !loop && seconds + kTimeTolerance >= Length(); }
