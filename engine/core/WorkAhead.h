#pragma once
// Work that a frame does for the frames after it: laying out a text before it shows, painting
// a picture before it is seen. Behaviours add sources of small steps; the frame loop runs them
// at the frame's end, after the drawing and the save, when the frame's own work is known.
//
// Untimed (headless, tests): one step of every source whose owner is active and enabled, in
// the order they were added, every frame: a run repeats exactly. Timed (a window, the
// browser): steps in turn, round the sources, while the frame has room for them: none starts
// late into the frame, nor one whose source's last step would not end in time. A frame that
// is already long (a save, a level start, the help opening) leaves its work ahead to the
// next. After kMaxWaitFrames frames in a row without a step, one step is taken that would end
// by the budget's `waitedEndBefore`; after kMaxWaitFramesAnyway frames, one step whatever the
// frame (a slow device whose every frame is long still gets its labels made).

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"

class Behaviour;

class WorkAhead : public SceneSystem {
public:
    // One small step; true when it did something (more may follow), false when it had nothing to do.
    using Step = std::function<bool()>;
    // A timed frame's clock and limits, in seconds since the frame began.
    struct Budget {
        std::function<double()> elapsed;
        double startBefore = 0.0;  // no step starts later
        double endBefore = 0.0;    // nor one whose source's last step would end later
        double waitedEndBefore = 0.0;  // the same, for a step after kMaxWaitFrames frames without one
    };

    static constexpr int kMaxWaitFrames = 3;
    static constexpr int kMaxWaitFramesAnyway = 30;
    static constexpr int kMaxStepsPerFrame = 64;  // timed: a frame's cap, whatever its room

    explicit WorkAhead(Scene&) {}

    // A source of steps that runs while `owner` is active and enabled, until `owner` goes.
    void Add(const Behaviour& owner, Step step);
    // Forgets every source of `owner` (the scene calls it when a behaviour goes).
    void Remove(const Behaviour& owner);

    // The frame's work ahead: untimed without a budget.
    void Run(const Budget* budget);

private:
    struct Source {
        const Behaviour* owner;
        Step step;
        double lastCost = 0.0;  // seconds its last step that did something took (timed frames)
    };
    void RunUntimed();
    void RunTimed(const Budget& budget);
    bool Runs(const Source& source) const;

    std::vector<Source> sources_;
    std::size_t next_ = 0;  // the source whose turn comes first in the next timed frame
    int waited_ = 0;        // timed frames in a row that had no room for a step
};
