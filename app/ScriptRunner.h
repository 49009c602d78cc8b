#pragma once
// Runs a script against the game, one step at the start of every frame: pointer commands
// are queued as input for that frame, waits block until their time has passed, expectations
// are checked against the game's state as the previous frame left it.

#include <functional>
#include <optional>
#include <string>

#include "app/Script.h"

class FrameLoop;

// What a script can ask of the game.
struct GameProbe {
    std::function<int()> phase;  // -1 when there is no game controller
    std::function<int()> level;
    std::function<int()> depth;
};

class ScriptRunner {
public:
    ScriptRunner(Script script, std::string fileName, GameProbe probe, FrameLoop& loop);

    // Frame-start hook.
    void Step();
    bool Failed() const { return failed_; }

private:
    // Runs the current command; false when it blocks for this frame.
    bool RunCommand(const ScriptCommand& c);
    bool Expect(const ScriptCommand& c, const std::string& found, bool ok);
    // Taps `at`; without a point the script fails, naming `what` it looked for.
    bool TapAt(const ScriptCommand& c, const std::string& what, std::optional<Vec2> at);
    void Fail(const ScriptCommand& c, const std::string& what);
    std::string PhaseText() const;

    Script script_;
    std::string fileName_;
    GameProbe probe_;
    FrameLoop& loop_;
    std::size_t next_ = 0;
    bool blocking_ = false;
    double blockStartTime_ = 0.0;
    long long blockStartFrame_ = 0;
    bool failed_ = false;
};
