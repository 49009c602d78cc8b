/*
 * Creates tweens of a RectTransform's anchored position and plays them by absolute time: GoTo
 * receives the seconds since the tween's start, delay included, and sets the matching position.
 * Make hands the new state to the scene's Tweener and returns a handle sharing it, so the setters
 * chained afterwards change the tween that is already registered.
 */
#include "engine/ui/Tween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenPlayable.h"
#include "engine/ui/Tweener.h"

namespace {

// Moves one RectTransform's anchored position.
class AnchorTween : public TweenPlayable {
public:
    AnchorTween(RectTransform& target, Vec2 to, bool moveX, bool moveY, float seconds)
        : target_(&target), to_(to), moveX_(moveX), moveY_(moveY), seconds_(std::max(0.0f, seconds)) {}

    double Duration() const override { return static_cast<double>(delay_) + seconds_; }
    bool TargetsAlive() const override { return target_ && !target_->gameObject().isDestroyed(); }
    // Clears the pointer, after which TargetsAlive is false and GoTo does nothing.
    void Forget(const RectTransform& target) override {
        if (target_ == &target) target_ = nullptr;
    }

    void GoTo(double seconds) override {
        if (!target_ || seconds + Tweener::kTolerance < delay_) return;
        // Read afresh on each call, so an axis this tween does not move keeps whatever value
        // others gave it.
        Vec2 now = target_->anchoredPosition();
        // Taken at the first call past the delay, so a tween that follows another starts where
        // that one left the target.
        if (!begun_) {
            from_ = now;
            begun_ = true;
        }
        const bool atEnd = seconds + Tweener::kTolerance >= Duration();
        // With a delay of 0.3 and 0.5 seconds of movement, time 0.55 gives t = 0.5, which OutQuad
        // turns into 0.75 of the way. A movement of no length goes straight to 1 and avoids the
        // division.
        const float t = atEnd || seconds_ <= 0 ? 1.0f : static_cast<float>((seconds - delay_) / seconds_);
        const float k = Tween::Evaluate(ease_, std::clamp(t, 0.0f, 1.0f));
        // The end value is set exactly, not computed.
        if (moveX_) now.x = atEnd ? to_.x : from_.x + (to_.x - from_.x) * k;
        if (moveY_) now.y = atEnd ? to_.y : from_.y + (to_.y - from_.y) * k;
        target_->anchoredPosition(now);
    }

    void delay(float seconds) { delay_ = std::max(0.0f, seconds); }
    void ease(Ease e) { ease_ = e; }

private:
    RectTransform* target_;
    Vec2 to_;
    Vec2 from_;
    bool moveX_;
    bool moveY_;
    bool begun_ = false;
    float seconds_;
    float delay_ = 0.0f;
    Ease ease_ = Ease::Linear;
};

// The cast is unchecked: it holds because Make gives its handles an AnchorTween.
AnchorTween* AsAnchor(const std::shared_ptr<TweenPlayable>& state) { return static_cast<AnchorTween*>(state.get()); }

}  // namespace

Tween Tween::Make(RectTransform& target, Vec2 to, bool moveX, bool moveY, float seconds) {
    auto state = std::make_shared<AnchorTween>(target, to, moveX, moveY, seconds);
    // With no scene nothing plays the tween, but the returned handle still holds it for a
    // sequence.
    if (Scene* scene = target.gameObject().scene()) scene->System<Tweener>().Play(state);
    return Tween(state);
}

// The 0 for the other axis is never applied, as its move flag is false.
Tween Tween::AnchorPosX(RectTransform& target, float to, float seconds) { return Make(target, {to, 0}, true, false, seconds); }
Tween Tween::AnchorPosY(RectTransform& target, float to, float seconds) { return Make(target, {0, to}, false, true, seconds); }
Tween Tween::AnchorPos(RectTransform& target, Vec2 to, float seconds) { return Make(target, to, true, true, seconds); }

float Tween::Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

Tween& Tween::SetDelay(float seconds) {
    if (state_) AsAnchor(state_)->delay(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) AsAnchor(state_)->ease(ease);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->OnComplete(std::move(callback));
    return *this;
}

void Tween::Kill() {
    if (state_) state_->Kill();
}

bool Tween::IsPlaying() const { return state_ && !state_->IsKilled() && !state_->IsFinished(); }
