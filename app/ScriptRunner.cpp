/*
 * Works through a parsed script while the game runs. Step runs commands in order until one returns
 * false, so several instant commands can share a frame while a wait holds the list in place.
 * RunCommand remembers when the current command began, which is what waits and timeouts measure
 * from. TapAt and Expect report trouble through Fail, which marks the run as failed and asks the
 * loop to quit; Step then does nothing more.
 */
#include "app/ScriptRunner.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/render/Screenshot.h"
#include "app/ScenePoints.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"

namespace {
// Floating-point time can land a hair short: a wait of 1 that has reached 0.9999995 counts as done
// instead of costing another frame.
constexpr double kTimeTolerance = 1e-6;
}

ScriptRunner::ScriptRunner(Script script, std::string fileName, GameProbe probe, FrameLoop& loop)
    : script_(std::move(script)), fileName_(std::move(fileName)), probe_(std::move(probe)), loop_(loop) {}

void ScriptRunner::Step() {
    if (failed_ || loop_.QuitRequested()) return;
    while (next_ < script_.commands.size()) {
        if (!RunCommand(script_.commands[next_])) return;
        // Cleared only on completion, so the next command takes its own start even within the same
        // frame, while a blocked one keeps the start it had.
        blocking_ = false;
        ++next_;
        if (failed_ || loop_.QuitRequested()) return;
    }
    // Reached once the list is used up, so a script needs no final "quit", and an empty one ends
    // at the first step.
    loop_.RequestQuit("script");
}

std::string ScriptRunner::PhaseText() const { return GameController::PhaseName(probe_.phase()); }

bool ScriptRunner::RunCommand(const ScriptCommand& c) {
    if (!blocking_) {
        blocking_ = true;
        blockStartTime_ = Time::Now();
        blockStartFrame_ = Time::FrameCount();
    }
    switch (c.op) {
        case ScriptOp::Wait:
            return Time::Now() - blockStartTime_ + kTimeTolerance >= c.number;
        case ScriptOp::Frames:
            // "frames 3" begun in frame 10 passes in frame 13; "frames 0" passes at once.
            return static_cast<double>(Time::FrameCount() - blockStartFrame_) >= c.number;
        case ScriptOp::Down: Input::QueueDown(c.position); return true;
        case ScriptOp::Move: Input::QueueMove(c.position); return true;
        case ScriptOp::Up: Input::QueueUp(); return true;
        case ScriptOp::Tap:
            // The input takes one edge per frame: down now, up in the next frame.
            Input::QueueDown(c.position);
            Input::QueueUp(c.position);
            return true;
        // Dereferenced without a check because ReadArgs has already refused names that FromName
        // does not know.
        case ScriptOp::KeyDown: Keys::QueueDown(*Keys::FromName(c.name)); return true;
        case ScriptOp::KeyUp: Keys::QueueUp(*Keys::FromName(c.name)); return true;
        case ScriptOp::UntilPhase:
            // The phase is tested before the clock, so a match in the very frame the timeout
            // expires still passes.
            if (PhaseText() == c.name) return true;
            if (Time::Now() - blockStartTime_ >= c.timeout) Fail(c, "timed out; the phase is " + PhaseText());
            return false;
        case ScriptOp::ExpectPhase: return Expect(c, PhaseText(), PhaseText() == c.name);
        case ScriptOp::ExpectLevel: return Expect(c, std::to_string(probe_.level()), probe_.level() == c.number);
        case ScriptOp::ExpectDepth: return Expect(c, std::to_string(probe_.depth()), probe_.depth() == c.number);
        case ScriptOp::Click: return TapAt(c, c.name, ScenePoints::CentreOf(c.name));
        case ScriptOp::TapPlayer: return TapAt(c, Define::TAG_PLAYER, ScenePoints::Player());
        case ScriptOp::ExpectWindow: {
            const std::optional<bool> open = ScenePoints::IsWindowOpen(c.name);
            if (!open) {
                Fail(c, "no window called " + c.name + " (" + ScenePoints::WindowNames() + ")");
                return false;
            }
            return Expect(c, *open ? "open" : "closed", *open == c.open);
        }
        case ScriptOp::Screenshot: Screenshot::Request(c.name); return true;
        case ScriptOp::Quit: loop_.RequestQuit("script"); return true;
        case ScriptOp::Focus: loop_.InjectFocus(c.open); return true;
        case ScriptOp::Turn: Screen::SetTurned(c.open); return true;
    }
    return false;
}

bool ScriptRunner::TapAt(const ScriptCommand& c, const std::string& what, std::optional<Vec2> at) {
    if (!at) {
        Fail(c, "nothing called " + what + " is active on screen");
        return false;
    }
    Input::QueueDown(*at);
    Input::QueueUp(*at);
    return true;
}

// A false result travels back through RunCommand to Step, so no later command runs after a failed
// expectation.
bool ScriptRunner::Expect(const ScriptCommand& c, const std::string& found, bool ok) {
    if (!ok) Fail(c, "found " + found);
    return ok;
}

// Prints a line such as "run.txt:7: expect level 3: found 2". The quit reason differs from the
// "script" of a normal end.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s: %s\n", fileName_.c_str(), c.line, c.text.c_str(), what.c_str());
    failed_ = true;
    loop_.RequestQuit("script-failed");
}
