#include "app/GapDrop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kHalfBody = 0.4f;  // half the character's collider width
// Two skins of the physics' polygons (0.01 each), and a little more: the body drops only
// when it is this far clear of an edge.
constexpr float kEdgeClear = kHalfBody + 0.02f + 0.01f;
// A body whose centre is less than this past the edge still rests on it, ready to hop.
constexpr float kStillStands = kHalfBody - 0.02f;
constexpr float kHopAim = 0.5f;    // a hop aims at the middle of the gap's first column
constexpr int kHopFirstMove = 3;   // the frame after the lift whose steps move the slide
constexpr int kMaxHopSteps = 12;   // slides of at most 0.24 s: the character is still rising
constexpr int kMaxHopWait = 2;     // frames it may stand before a hop's press

constexpr double kFixedDelta = 0.02;     // Time::kFixedDelta
constexpr double kStepTolerance = 1e-6;  // as the frame loop counts its steps
constexpr int kMaxStepsPerFrame = 20;

int StepsDue(double leftover, double delta) {
    const int steps = static_cast<int>(std::floor((leftover + delta + kStepTolerance) / kFixedDelta));
    return std::clamp(steps, 0, kMaxStepsPerFrame);
}

// The steps a lift `liftIn` frames from now adds to the run (see Find), for every lift the
// schedule covers: the sums of its frames 1 … liftIn, so that a long schedule (many frames
// of a high frame rate) is summed once.
std::vector<int> StepsAfterLift(const std::vector<int>& schedule) {
    std::vector<int> added;
    int steps = 0;
    for (std::size_t liftIn = 0; liftIn + 1 < schedule.size(); ++liftIn) {
        if (liftIn >= 1) steps += schedule[liftIn];
        added.push_back(steps);
    }
    return added;
}

// Where the run stops for a lift `liftIn` frames from now; nothing past the schedule.
std::optional<float> WalkStop(float stop, float walkStep, const std::vector<int>& added, int liftIn) {
    if (liftIn >= static_cast<int>(added.size())) return std::nullopt;
    return stop + static_cast<float>(added[static_cast<std::size_t>(liftIn)]) * walkStep;
}

// `to` is nearer the aim than `than` by more than float noise.
bool Nearer(float to, float than) { return std::fabs(to - kHopAim) < std::fabs(than - kHopAim) - 1e-3f; }

// The end of a hop that starts from `from` after a lift `liftIn` frames from now and `wait`
// frames of standing: of the slides the schedule allows, the one that ends nearest the aim.
std::optional<float> HopEnd(float from, float hopStep, const std::vector<int>& schedule, int liftIn, int wait) {
    std::optional<float> best;
    int steps = 0;
    for (std::size_t i = static_cast<std::size_t>(liftIn + wait + kHopFirstMove); i < schedule.size(); ++i) {
        steps += schedule[i];
        if (steps > kMaxHopSteps) break;
        const float to = from + static_cast<float>(steps) * hopStep;
        if (steps > 0 && (!best || Nearer(to, *best))) best = to;
    }
    return best;
}

}  // namespace

bool GapDrop::FallsIn(float at, int width) { return at >= kEdgeClear && at <= static_cast<float>(width) - kEdgeClear; }

std::vector<int> GapDrop::Schedule(float fixedAlpha, float delta, int frames) {
    std::vector<int> steps;
    double leftover = static_cast<double>(fixedAlpha) * kFixedDelta;
    for (int i = 0; i < frames; ++i) {
        steps.push_back(StepsDue(leftover, delta));
        leftover = std::max(0.0, leftover + delta - steps.back() * kFixedDelta);
    }
    return steps;
}

GapDrop::Plan GapDrop::Find(float stop, float walkStep, float hopStep, int width, const std::vector<int>& schedule) {
    if (walkStep <= 0.0f || hopStep <= 0.0f || width < 1) return {};
    const std::vector<int> added = StepsAfterLift(schedule);
    for (int k = 0;; ++k) {
        const auto at = WalkStop(stop, walkStep, added, k);
        if (!at || *at > static_cast<float>(width)) break;
        if (FallsIn(*at, width)) return {Plan::Walk, k, *at};
    }
    // Of the hops, the one that ends nearest the aim (the earliest of equals): a later frame
    // finds the same one, as its choices are the rest of these. Standing a frame or two before
    // the press shifts which slides the frames allow, when a frame holds two steps.
    Plan hop;
    for (int k = 0;; ++k) {
        const auto from = WalkStop(stop, walkStep, added, k);
        if (!from || *from >= kStillStands) break;
        for (int wait = 0; wait <= kMaxHopWait; ++wait) {
            const auto to = HopEnd(*from, hopStep, schedule, k, wait);
            if (to && FallsIn(*to, 1) && (hop.kind == Plan::None || Nearer(*to, hop.at))) hop = {Plan::Hop, k, *to, wait};
        }
    }
    return hop;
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
