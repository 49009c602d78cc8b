/*
 * Plays tweens and waits one after another as a single playable. Create hands an empty timeline to
 * the scene's Tweener, and the Sequence handle shares that state, so parts appended afterwards
 * join the timeline already playing. GoTo maps the sequence's time to each part's own time and
 * finishes parts in order.
 */
#include "engine/ui/Sequence.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Tween.h"
#include "engine/ui/TweenPlayable.h"
#include "engine/ui/Tweener.h"

namespace {

// The timeline: parts laid end to end, each as long as its tween (delay included) or wait.
class SequenceTimeline : public TweenPlayable {
public:
    double Duration() const override {
        double total = 0.0;
        for (const Part& p : parts_) total += p.Seconds();
        return total;
    }

    void Add(std::shared_ptr<TweenPlayable> piece, double waitSeconds) {
        parts_.push_back({std::move(piece), waitSeconds, false});
    }

    // With parts of 0.5 s and 0.3 s, GoTo(0.6) takes the first to 0.5, finishes it, then moves the
    // second to 0.1. One large step can finish several parts.
    void GoTo(double seconds) override {
        double start = 0.0;
        // Index loop: a part's callback may append parts.
        for (std::size_t i = 0; i < parts_.size() && !IsKilled(); ++i) {
            const double length = parts_[i].Seconds();
            const double partStart = start;
            start += length;
            if (parts_[i].done) continue;
            if (seconds + Tweener::kTolerance < partStart) break;
            const double local = std::min(seconds - partStart, length);
            const bool ends = local + Tweener::kTolerance >= length;
            // Holds its own reference, because a callback that appends may reallocate parts_ while
            // the piece is running.
            const std::shared_ptr<TweenPlayable> piece = parts_[i].piece;
            if (piece && !piece->IsKilled()) piece->GoTo(ends ? length : local);
            if (!ends) break;
            // Set before Finish, so code run from there already finds this part done.
            parts_[i].done = true;
            if (piece && !piece->IsKilled()) piece->Finish();
        }
    }

    // Finished parts are not asked, so losing a target whose part has ended does not count against
    // the rest.
    bool TargetsAlive() const override {
        return std::all_of(parts_.begin(), parts_.end(),
                           [](const Part& p) { return p.done || !p.piece || p.piece->TargetsAlive(); });
    }

    void Forget(const RectTransform& target) override {
        for (const Part& p : parts_) {
            if (p.piece) p.piece->Forget(target);
        }
    }

    // The sequence is marked killed first, which also stops a GoTo loop in progress before its
    // next part.
    void Kill() override {
        TweenPlayable::Kill();
        for (const Part& p : parts_) {
            if (p.piece) p.piece->Kill();
        }
    }

private:
    struct Part {
        std::shared_ptr<TweenPlayable> piece;  // nullptr: a wait
        double waitSeconds;
        bool done;
        double Seconds() const { return piece ? piece->Duration() : waitSeconds; }
    };
    std::vector<Part> parts_;
};

// The cast is unchecked: state_ must hold a timeline, as Create makes it.
SequenceTimeline* AsTimeline(const std::shared_ptr<TweenPlayable>& state) { return static_cast<SequenceTimeline*>(state.get()); }

}  // namespace

Sequence Sequence::Create(Scene& scene) {
    auto state = std::make_shared<SequenceTimeline>();
    scene.System<Tweener>().Play(state);
    return Sequence(state);
}

Sequence& Sequence::Append(const Tween& tween) {
    // A timeline holding itself would make Duration recurse without end.
    if (!state_ || !tween.state_ || tween.state_ == state_) return *this;
    tween.state_->MarkNested();
    AsTimeline(state_)->Add(tween.state_, 0.0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A negative wait would pull the start of later parts back, so it counts as zero.
    if (state_) AsTimeline(state_)->Add(nullptr, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (state_) state_->OnComplete(std::move(callback));
    return *this;
}

void Sequence::Kill() {
    if (state_) state_->Kill();
}

bool Sequence::IsPlaying() const { return state_ && !state_->IsKilled() && !state_->IsFinished(); }
