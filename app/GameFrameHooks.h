#pragma once
// The hooks every run of the game puts on its frame loop, the app's and the in-process tests':
// before the Updates, the ad network's clock moves on, its due events are raised and the
// main-thread dispatcher runs what the network's thread handed over.

class FrameLoop;

class GameFrameHooks {
public:
    // Adds the hooks to `loop`. With `steppedClock` (headless) the ad network's clock is the
    // frames' unscaled time, advanced by whole frames, so that a run repeats exactly. The hooks
    // and the clock point into this object: it outlives the loop's frames.
    void Install(FrameLoop& loop, bool steppedClock);
    // The ad network stops reading this object's clock (at the run's end, after its shutdown).
    static void ReleaseClock();

private:
    double networkClock_ = 0.0;  // unscaled seconds of the frames run
};
