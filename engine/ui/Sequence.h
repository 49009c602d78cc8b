#pragma once
// A sequence: tweens and waits played one after another on game time, by the scene it is made
// for (Tweener), from the next frame on. A tween's delay is part of its place in the line.
// Each appended tween's completion callback runs when its part ends, the sequence's own when
// the last part ends. A destroyed target drops the whole sequence silently.
//
//     Sequence::Create(scene)
//         .AppendInterval(0.3f)
//         .Append(Tween::AnchorPosY(header, 0, 0.5f).SetEase(Ease::OutQuad))
//         .AppendInterval(1.2f)
//         .Append(Tween::AnchorPosY(footer, 0, 0.5f).SetEase(Ease::OutQuad));
//
// Append tweens in the frame they are made: from then on only the sequence plays them.

#include <functional>
#include <memory>

class Scene;
class Tween;
class TweenPlayable;

class Sequence {
public:
    // An empty sequence played by `scene`.
    static Sequence Create(Scene& scene);

    Sequence() = default;  // an empty handle: every call does nothing

    // Adds a tween at the end; the tween no longer plays on its own.
    Sequence& Append(const Tween& tween);
    // Adds a wait of `seconds` of game time at the end.
    Sequence& AppendInterval(float seconds);
    // Runs once, after the last part, in the frame the time is reached.
    Sequence& OnComplete(std::function<void()> callback);
    // Stops it and its tweens where they are; no callback runs.
    void Kill();
    bool IsPlaying() const;

private:
    explicit Sequence(std::shared_ptr<TweenPlayable> state) : state_(std::move(state)) {}
    std::shared_ptr<TweenPlayable> state_;
};
