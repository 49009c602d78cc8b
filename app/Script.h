#pragma once
// The script language that drives a headless run (see README.md, "Scripts"): one command
// per line, '#' starts a comment, times in seconds of game time, positions in screen pixels
// (origin bottom-left, y up).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

enum class ScriptOp {
    Wait, Frames, Down, Move, Up, Tap, Click, TapPlayer, KeyDown, KeyUp,
    UntilPhase, ExpectPhase, ExpectLevel, ExpectDepth, ExpectWindow, Screenshot, Quit,
    Focus, Turn
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;            // 1-based line in the file
    std::string text;        // the line as written, for messages
    double number = 0.0;     // wait seconds, frame count, level or depth
    Vec2 position;           // down, move, tap
    std::string name;        // phase, object, window or key name, file
    bool open = false;       // expect window NAME open|closed; focus gained (true) or lost;
                             // turn landscape (true) or upright
    double timeout = 60.0;   // until: seconds of game time before it fails
};

struct Script {
    std::vector<ScriptCommand> commands;
    // True when the script moves the pointer or presses keys itself (not allowed together with
    // --autoplay).
    bool UsesPointer() const;
};

class ScriptParser {
public:
    // Parses a whole script; on the first bad line returns nothing and sets `error` to
    // "LINE: reason".
    static std::optional<Script> Parse(std::string_view text, std::string& error);
};
