#pragma once
// Plays a scene's tweens and sequences on game time, once per frame after every Update
// (SceneSystem::FrameUpdate). A piece made during a frame counts game time from that moment
// and is first applied in the next frame; it ends in the first frame in which its whole
// duration has passed (1 microsecond of tolerance for summed frame times), with its final
// value applied exactly and then its completion callback run, which may start new pieces.
// Nothing moves while the time scale is 0. A piece whose target object is destroyed is
// dropped without its callback.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"

class RectTransform;
class TweenPlayable;

class Tweener : public SceneSystem {
public:
    explicit Tweener(Scene&) {}

    // Slack for game time summed over frames, seconds.
    static constexpr double kTolerance = 1e-6;

    // Starts playing a piece from now (shared with its handle).
    void Play(std::shared_ptr<TweenPlayable> piece);
    void FrameUpdate() override;
    // The target is being destroyed: pieces that move it are dropped.
    void Forget(const RectTransform& target);
    // Pieces still playing on their own (not nested in a sequence).
    std::size_t PlayingCount() const;

private:
    std::vector<std::shared_ptr<TweenPlayable>> playing_;
};
