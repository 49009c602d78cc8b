#pragma once
// How the bot of --autoplay-fall-gaps drops into a gap of the safe route instead of jumping it,
// and what it remembers of the gaps of the piece it is on.
//
// Where the finger lifts decides where the character stops: every physics step of a run carries
// it a fixed distance (0.2 units on the ground, 0.16 in the air), a frame holds whole steps (one
// or none at 60 frames per second, one or two at 30), and the body (0.8 wide, with the physics'
// skin) only drops into a one-column gap when it stops within about 0.07 of the gap's middle. So
// the stops a run can reach may all miss that window; then a short hop (press on the character,
// slide in the air, lift over the gap, as a jump that falls short) reaches it from a stop chosen
// on the ground. Wider gaps are entered on foot.
//
// Distances in the plan are world units along the run, measured from the gap's near edge
// toward the side of travel (0 at the edge, the gap spans 0 … width).

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GapDrop {
public:
    struct Plan {
        enum Kind { None, Walk, Hop } kind = None;
        int liftIn = 0;     // frames from now until the finger lifts (0: this frame)
        float at = 0.0f;    // where the character ends: its stop on foot, or the hop's end
        int hopWait = 0;    // Hop: frames it stands after the lift before pressing on the character
    };

    // The physics steps the frame loop runs in this frame and each of the next `frames - 1`
    // (assumed as long as this one), from the leftover of the last frame (Time::FixedAlpha) and
    // this frame's duration (Time::Delta).
    static std::vector<int> Schedule(float fixedAlpha, float delta, int frames);
    // The plan from a run that would stop at `stop` if the finger lifted this frame, with the
    // steps of this frame and the next ones in `schedule`. The character reads the finger in the
    // frame that queued it, so a lift k frames later adds the steps of frames 1 … k at `walkStep`;
    // a hop after a lift in frame L and `hopWait` frames of standing presses on the character in
    // L+1+wait, slides from L+2+wait and moves from L+3+wait at `hopStep`, and its slide let go
    // in frame M ends with the steps of M. On foot when one of the run's stops drops the character in,
    // else a hop from a stop where it still stands; None when neither can be done from here.
    static Plan Find(float stop, float walkStep, float hopStep, int width, const std::vector<int>& schedule);
    // A character stopped `at` past the near edge of a gap `width` cells wide falls into it: its
    // body is clear of both edges.
    static bool FallsIn(float at, int width);

    // A new piece visit (a new depth): every gap may be fallen into again.
    void NewVisit();
    // The gap ahead of stand cell (col, row) has not been fallen into on this visit.
    bool Wanted(int col, int row) const { return dropped_.count({col, row}) == 0; }
    // The finger lifted (or the hop began) to drop into the gap ahead of (col, row): its columns
    // run from `near` (next to the stand cell) to `far`.
    void Dropped(int col, int row, int near, int far);
    // The character stands on (col, row) again; when that is inside the gap it dropped into,
    // returns the line to log ("bot: fell into the gap at column C").
    std::optional<std::string> Stood(int col, int row);

private:
    struct Pending {
        int near;
        int low;   // the gap's columns: low … high
        int high;
        int row;   // the row of the ground it left
    };
    std::set<std::pair<int, int>> dropped_;
    std::optional<Pending> pending_;
};
