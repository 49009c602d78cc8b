#pragma once
// A tween: moves a RectTransform's anchored position (x, y or both) to a target value over a
// duration of game time, after an optional delay, with an easing curve. It is played by the
// target's scene (Tweener) from the next frame on, or by the sequence it is appended to.
// The start value is read when the movement begins, after the delay.
//
//     Tween::AnchorPosY(header, 0, 0.5f).SetDelay(0.3f).SetEase(Ease::OutQuad).OnComplete(next);
//
// The handle may be copied or dropped; the tween plays on either way.

#include <functional>
#include <memory>

#include "engine/core/Math.h"

class RectTransform;
class TweenPlayable;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

class Tween {
public:
    // Moves the anchored x / y / position to `to` (canvas units) in `seconds` of game time.
    // A target outside any scene is only moved when the tween is appended to a sequence.
    static Tween AnchorPosX(RectTransform& target, float to, float seconds);
    static Tween AnchorPosY(RectTransform& target, float to, float seconds);
    static Tween AnchorPos(RectTransform& target, Vec2 to, float seconds);

    // Fraction of the way covered at fraction `t` (0..1) of the time.
    static float Evaluate(Ease ease, float t);

    Tween() = default;  // an empty handle: every call does nothing

    // Seconds of game time before the movement begins.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Runs once, after the final value is applied, in the frame the time is reached.
    Tween& OnComplete(std::function<void()> callback);
    // Stops it where it is; its callback does not run.
    void Kill();
    // Neither finished, killed nor dropped.
    bool IsPlaying() const;

private:
    friend class Sequence;
    explicit Tween(std::shared_ptr<TweenPlayable> state) : state_(std::move(state)) {}
    static Tween Make(RectTransform& target, Vec2 to, bool moveX, bool moveY, float seconds);

    std::shared_ptr<TweenPlayable> state_;
};
