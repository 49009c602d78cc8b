#pragma once
// Work that a frame does for the frames after it: laying out a text before it shows, painting
// a picture before it is seen. Behaviours add sources of small steps; the frame loop runs them
// at the frame's end, after the drawing and the save, when the frame's own work is known.
//
// Untimed (headless, tests): one step of every source whose owner is active and enabled, in
// the order they were added, every frame: a run repeats exactly. Timed (a window, the
// browser): steps in turn, round the sources, while the frame has room, so that a frame that is
// already long (a save, a level start, the help opening) leaves its work ahead to the next. A
// source that has waited kMaxWaitFrames frames for room gets one step anyway.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"

class Behaviour;

class WorkAhead : public SceneSystem {
public:
    // One small step; true when it did something (more may follow), false when it had nothing to do.
    using Step = std::function<bool()>;
    // Whether the frame has room for one more step.
    using HasRoom = std::function<bool()>;

    static constexpr int kMaxWaitFrames = 30;  // half a second at 60 Hz
    static constexpr int kMaxStepsPerFrame = 64;

    explicit WorkAhead(Scene&) {}

    // A source of steps that runs while `owner` is active and enabled, until `owner` goes.
    void Add(const Behaviour& owner, Step step);
    // Forgets every source of `owner` (the scene calls it when a behaviour goes).
    void Remove(const Behaviour& owner);

    // The frame's work ahead: untimed when `hasRoom` is empty, else timed by it.
    void Run(const HasRoom& hasRoom);

private:
    struct Source {
        const Behaviour* owner;
        Step step;
    };
    void RunUntimed();
    void RunTimed(const HasRoom& hasRoom);
    bool Runs(const Source& source) const;

    std::vector<Source> sources_;
    std::size_t next_ = 0;  // the source whose turn comes first in the next timed frame
    int waited_ = 0;        // timed frames in a row that had no room for a step
};
