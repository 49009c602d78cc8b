#pragma once
// Resumable actions run on game time (delayed actions, wipes, timed sequences).
//
// A Routine is a step function: it is called once when the routine is started, and again
// each time the wait it asked for is over. Each call returns the seconds of game time to
// wait before the next call, or nothing when the routine is finished.
//
// Timing rules (RoutineRunner):
//  - the first call runs inside StartRoutine; later calls run in the routine pass of a frame,
//    never in the frame in which the previous call ran;
//  - a wait is over in the first frame in which at least that much game time has passed
//    since the previous call (1 microsecond of tolerance absorbs rounding of summed frame
//    times), so a wait of 0 or less resumes in the next frame;
//  - game time stands still at time scale 0, so no wait ends while the game is paused;
//  - due routines resume in the order in which they were started;
//  - a routine belongs to the behaviour that started it and is dropped, without running again,
//    when that behaviour's object is deactivated or destroyed.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Behaviour;

class Routine {
public:
    using Step = std::function<std::optional<double>()>;

    Routine() = default;
    explicit Routine(Step step) : step_(std::move(step)) {}

    // Runs the next step; returns the next wait in seconds, or nothing when finished.
    std::optional<double> Resume() { return step_ ? step_() : std::nullopt; }
    bool IsValid() const { return static_cast<bool>(step_); }

private:
    Step step_;
};

class RoutineRunner {
public:
    // Runs the routine's first step now; keeps it if it asks to wait.
    void Start(Behaviour* owner, Routine routine);
    // Resumes every routine whose wait is over (frame step 5).
    void RunDue();
    // Drops every routine started by `owner`.
    void DropOwnedBy(const Behaviour* owner);
    void Clear();
    std::size_t Count() const;

private:
    struct Entry {
        Behaviour* owner;
        Routine routine;
        double waitStart;
        double wait;
        std::int64_t stepFrame;
        bool alive;
    };
    std::vector<Entry> entries_;
    int passDepth_ = 0;
};
