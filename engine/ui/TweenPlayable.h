#pragma once
// A piece of animation that the Tweener plays on game time: a tween or a sequence. Handles
// (Tween, Sequence) share it with the Tweener; a sequence owns the pieces appended to it.

#include <cstdint>
#include <functional>

class RectTransform;

class TweenPlayable {
public:
    virtual ~TweenPlayable() = default;

    // Seconds of game time from its start to its end, delays included.
    virtual double Duration() const = 0;
    // Brings its targets to their state `seconds` after its start (0 .. Duration()); nested
    // pieces that end on the way run their completion callbacks.
    virtual void GoTo(double seconds) = 0;
    // False once a target it still has to move is destroyed: then it is dropped silently.
    virtual bool TargetsAlive() const = 0;
    // The target is being destroyed: never touch it again.
    virtual void Forget(const RectTransform& target) = 0;

    void OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
    // Marks it finished, then runs the completion callback once.
    void Finish();
    // Stops it where it is, without the callback (a sequence stops its pieces too).
    virtual void Kill() { killed_ = true; }
    bool IsKilled() const { return killed_; }
    bool IsFinished() const { return finished_; }
    // Played by a sequence rather than on its own.
    void MarkNested() { nested_ = true; }
    bool IsNested() const { return nested_; }

    // Game time and frame at which it was made; it is first played in a later frame.
    double startTime() const { return startTime_; }
    std::int64_t startFrame() const { return startFrame_; }
    void Started(double now, std::int64_t frame) {
        startTime_ = now;
        startFrame_ = frame;
    }

private:
    std::function<void()> onComplete_;
    bool killed_ = false;
    bool finished_ = false;
    bool nested_ = false;
    double startTime_ = 0.0;
    std::int64_t startFrame_ = 0;
};
