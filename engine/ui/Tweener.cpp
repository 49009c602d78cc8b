/*
 * Moves every playing piece to its place on the game clock once a frame. Play stamps a piece with
 * the current time and frame and stores it; FrameUpdate applies elapsed time and finishes it.
 * Killed, finished and nested pieces are skipped at once but erased only after the loop, so
 * indices stay valid while callbacks run.
 */
#include "engine/ui/Tweener.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/TweenPlayable.h"

namespace {

bool IsOver(const TweenPlayable& p) { return p.IsKilled() || p.IsFinished() || p.IsNested(); }

}  // namespace

void Tweener::Play(std::shared_ptr<TweenPlayable> piece) {
    piece->Started(Time::Now(), Time::FrameCount());
    playing_.push_back(std::move(piece));
}

void Tweener::FrameUpdate() {
    const std::int64_t frame = Time::FrameCount();
    const double now = Time::Now();
    // Index loop: completion callbacks may start new pieces, which wait for the next frame.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        // Holds its own reference: a callback that calls Play may reallocate playing_ while this
        // piece is in use.
        const std::shared_ptr<TweenPlayable> piece = playing_[i];
        if (IsOver(*piece) || piece->startFrame() >= frame) continue;
        if (!piece->TargetsAlive()) {
            piece->Kill();
            continue;
        }
        const double elapsed = now - piece->startTime();
        // With a duration of 0.5, an elapsed 0.4999995 already counts as done.
        const bool done = elapsed + kTolerance >= piece->Duration();
        piece->GoTo(done ? piece->Duration() : elapsed);
        // GoTo may run nested callbacks that kill this piece; it then ends without its own
        // callback.
        if (done && !piece->IsKilled()) piece->Finish();
    }
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](const auto& p) { return IsOver(*p); }),
                   playing_.end());
}

void Tweener::Forget(const RectTransform& target) {
    for (const auto& piece : playing_) piece->Forget(target);
}

std::size_t Tweener::PlayingCount() const {
    return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(), [](const auto& p) { return !IsOver(*p); }));
}
