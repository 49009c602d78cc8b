#pragma once
// Paces a desktop window's frames at the display's refresh rate. Where presenting waits for
// the display (vsync) it adds nothing; where it does not (no vsync, or a vsync that is
// claimed but does not hold frames back, as offscreen), each frame sleeps until its turn.
// Pure arithmetic on the times it is given; the caller sleeps.

class FramePacer {
public:
    // `refreshHz` <= 0 means the display did not say (60 then); `vsync`: the renderer claims it.
    FramePacer(double refreshHz, bool vsync);

    // A new display rate (the window moved to another display).
    void SetRefresh(double refreshHz);
    // Called after a frame was presented, `now` in seconds of a steady clock; returns the
    // seconds to sleep before the next frame (0: go on at once).
    double AfterPresent(double now);
    // True once frames are held back by sleeping, not by the display.
    bool Limiting() const { return limiting_; }
    double Period() const { return period_; }

private:
    // Counts frames over spans of real time; frames far faster than the display show that
    // presenting does not wait for it.
    void CheckVsync(double now);
    double Limit(double now);

    double period_ = 1.0 / 60.0;
    bool limiting_;
    double deadline_ = -1.0;    // when the next frame may start; < 0: not yet set
    double spanStart_ = -1.0;   // the vsync check's span
    int spanFrames_ = 0;
};
