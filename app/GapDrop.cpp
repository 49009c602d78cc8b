#include "app/GapDrop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfBody = 0.4f;  // half the character's collider width
// Two skins of the physics' polygons (0.01 each), and a little more: the body drops only
// when it is this far clear of an edge.
constexpr float kEdgeClear = kHalfBody + 0.02f + 0.01f;
// A body whose centre is less than this past the edge still rests on it, ready to hop.
constexpr float kStillStands = kHalfBody - 0.02f;
constexpr float kHopAim = 0.5f;       // a hop aims at the middle of the gap's first column
constexpr float kHopAimClose = 0.05f;  // … and takes a slide that ends this close to it
constexpr int kMaxWalkSteps = 40;
constexpr int kMaxHopSteps = 12;  // slides of at most 0.24 s: the character is still rising

constexpr double kFixedDelta = 0.02;      // Time::kFixedDelta
constexpr double kStepTolerance = 1e-6;   // as the frame loop counts its steps
constexpr int kMaxStepsPerFrame = 20;

int StepsDue(double leftover, double delta) {
    const int steps = static_cast<int>(std::floor((leftover + delta + kStepTolerance) / kFixedDelta));
    return std::clamp(steps, 0, kMaxStepsPerFrame);
}

}  // namespace

bool GapDrop::FallsIn(float at, int width) { return at >= kEdgeClear && at <= static_cast<float>(width) - kEdgeClear; }

GapDrop::Plan GapDrop::Find(float stop, float walkStep, float hopStep, int width) {
    if (walkStep <= 0.0f || hopStep <= 0.0f || width < 1) return {};
    for (int k = 0; k <= kMaxWalkSteps; ++k) {
        const float at = stop + static_cast<float>(k) * walkStep;
        if (FallsIn(at, width)) return {Plan::Walk, k, 0.0f};
        if (at > static_cast<float>(width)) break;
    }
    for (int k = 0; k <= kMaxWalkSteps; ++k) {
        const float from = stop + static_cast<float>(k) * walkStep;
        if (from >= kStillStands) break;
        for (int slide = 1; slide <= kMaxHopSteps; ++slide) {
            const float to = from + static_cast<float>(slide) * hopStep;
            if (std::fabs(to - kHopAim) <= kHopAimClose) return {Plan::Hop, k, to};
        }
    }
    return {};
}

std::pair<int, int> GapDrop::StepsNowAndNext(float fixedAlpha, float delta) {
    const double leftover = static_cast<double>(fixedAlpha) * kFixedDelta;
    const int now = StepsDue(leftover, delta);
    const double after = std::max(0.0, leftover + delta - now * kFixedDelta);
    return {now, StepsDue(after, delta)};
}

void GapDrop::NewVisit() {
    dropped_.clear();
    pending_.reset();
}

void GapDrop::Dropped(int col, int row, int near, int far) {
    dropped_.insert({col, row});
    pending_ = Pending{near, std::min(near, far), std::max(near, far), row};
}

std::optional<std::string> GapDrop::Stood(int col, int row) {
    if (!pending_) return std::nullopt;
    const Pending gap = *pending_;
    pending_.reset();
    if (col < gap.low || col > gap.high || row <= gap.row) return std::nullopt;  // it did not fall in
    return "bot: fell into the gap at column " + std::to_string(gap.near);
}
