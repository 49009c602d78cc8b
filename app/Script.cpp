/*
 * Turns script text into a list of ScriptCommand values, giving up at the first bad line. Parse
 * cuts each line into words, FindEntry matches the leading one or two against kCommands, and
 * ReadArgs checks the rest by the row's Args shape while filling the command. Nothing is executed
 * here: object and window names are only stored, and are looked up when the command runs. A new
 * command needs a row in the table, and a new argument shape needs a case in ReadArgs.
 */
#include "app/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/input/Keys.h"
#include "game/flow/GameController.h"

namespace {

// Selects the check in ReadArgs. Phase and PhaseUntil differ in the optional timeout, Count and
// Integer in range: Integer accepts negative numbers.
enum class Args { None, Seconds, Count, Point, Name, PhaseUntil, Phase, Integer, Window, Key, Focus, Turn };

// The words are matched by FindEntry, which splits them at their space, and usage is quoted in
// brackets at the end of an error message.
struct CommandEntry {
    const char* words;  // one or two words
    ScriptOp op;
    Args args;
    const char* usage;
    bool pointer;  // drives the pointer (refused beside the bot)
};

constexpr CommandEntry kCommands[] = {
    {"wait", ScriptOp::Wait, Args::Seconds, "wait S", false},
    {"frames", ScriptOp::Frames, Args::Count, "frames N", false},
    {"down", ScriptOp::Down, Args::Point, "down X Y", true},
    {"move", ScriptOp::Move, Args::Point, "move X Y", true},
    {"up", ScriptOp::Up, Args::None, "up", true},
    {"tap", ScriptOp::Tap, Args::Point, "tap X Y", true},
    {"click", ScriptOp::Click, Args::Name, "click NAME", true},
    {"tap-player", ScriptOp::TapPlayer, Args::None, "tap-player", true},
    {"key", ScriptOp::KeyDown, Args::Key, "key NAME down|up", true},
    {"until phase", ScriptOp::UntilPhase, Args::PhaseUntil, "until phase NAME [timeout S]", false},
    {"expect phase", ScriptOp::ExpectPhase, Args::Phase, "expect phase NAME", false},
    {"expect level", ScriptOp::ExpectLevel, Args::Integer, "expect level N", false},
    {"expect depth", ScriptOp::ExpectDepth, Args::Integer, "expect depth N", false},
    {"expect window", ScriptOp::ExpectWindow, Args::Window, "expect window NAME open|closed", false},
    {"screenshot", ScriptOp::Screenshot, Args::Name, "screenshot FILE", false},
    {"quit", ScriptOp::Quit, Args::None, "quit", false},
    {"focus", ScriptOp::Focus, Args::Focus, "focus lost|gained", false},
    {"turn", ScriptOp::Turn, Args::Turn, "turn landscape|upright", false},
};

// Farther than this from the screen a position means nothing, and the game's arithmetic
// on it (world points, physics queries) would leave the range of its numbers.
constexpr double kMaxPixels = 1e6;
// A wait, or an until's timeout, is bounded as --max-seconds is, so that no line of a script
// holds a run for ever; frames as many as that.
constexpr double kMaxSeconds = Options::kMaxSeconds;
// ReadArgs writes this bound out in digits in its message, so the two must change together.
constexpr double kMaxFrames = 1e9;

// strtod stops at the first character it cannot use, so the end must be the terminator: "2.5" and
// "1e3" pass, "2.5s" does not. Empty text is refused first because strtod would consume nothing
// and still end on the terminator. The finite test drops "inf", "nan" and overflow such as
// "1e999". `out` may be overwritten even when the result is false.
bool ToNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Exact, case-sensitive match against the controller's own table, so a phase added there is
// accepted here too.
bool IsPhase(const std::string& name) {
    for (const GameController::PhaseRow& row : GameController::kPhases) {
        if (name == row.name) return true;
    }
    return false;
}

// The phases' names as a choice: "ENTRY, STAGE_SELECT, PLAY, CONTINUE or CLEAR".
std::string PhaseChoice() {
    std::string choice;
    for (std::size_t i = 0; i < GameController::kPhases.size(); ++i) {
        // With five names, indexes 1 to 3 are preceded by a comma and index 4 by "or".
        if (i > 0) choice += i + 1 == GameController::kPhases.size() ? " or " : ", ";
        choice += GameController::kPhases[i].name;
    }
    return choice;
}

// `words` must not be empty, since its first element is read unchecked; Parse skips blank lines
// before calling. `used` is set only on a match.
const CommandEntry* FindEntry(const std::vector<std::string>& words, std::size_t& used) {
    for (const CommandEntry& entry : kCommands) {
        const std::string name = entry.words;
        const std::size_t space = name.find(' ');
        if (space == std::string::npos) {
            if (words[0] == name) {
                used = 1;
                return &entry;
            }
        } else if (words.size() >= 2 && words[0] == name.substr(0, space) && words[1] == name.substr(space + 1)) {
            // "expect level 3" matches with two words used, leaving "3" as the argument. "expect"
            // alone matches no row and is reported as an unknown command.
            used = 2;
            return &entry;
        }
    }
    return nullptr;
}

// Fills the command's arguments from `a`; returns an empty string or the reason it failed.
std::string ReadArgs(Args shape, const std::vector<std::string>& a, ScriptCommand& c) {
    // Both bounds are inclusive. The call comes first in each condition below, so short-circuiting
    // keeps a[0] and a[1] from being read when they are absent.
    const auto count = [&a](std::size_t lo, std::size_t hi) { return a.size() >= lo && a.size() <= hi; };
    switch (shape) {
        case Args::None:
            return count(0, 0) ? "" : "takes no arguments";
        case Args::Seconds:
            return count(1, 1) && ToNumber(a[0], c.number) && c.number >= 0 && c.number <= kMaxSeconds
                       ? ""
                       : "needs seconds from 0 to 1000000000";
        case Args::Count:
        case Args::Integer:
            // Comparing with the floor refuses 2.5 but lets "1e3" through as 1000. The range
            // applies to Count alone.
            if (!count(1, 1) || !ToNumber(a[0], c.number) || c.number != std::floor(c.number) ||
                (shape == Args::Count && (c.number < 0 || c.number > kMaxFrames))) {
                return shape == Args::Count ? "needs a whole number from 0 to 1000000000" : "needs a whole number";
            }
            return "";
        case Args::Point: {
            double x = 0.0;
            double y = 0.0;
            // The range is checked in double, before the narrowing to float. Negative positions
            // are allowed, so a script can point outside the screen.
            if (!count(2, 2) || !ToNumber(a[0], x) || !ToNumber(a[1], y) || std::fabs(x) > kMaxPixels ||
                std::fabs(y) > kMaxPixels) {
                return "needs X Y in pixels";
            }
            c.position = {static_cast<float>(x), static_cast<float>(y)};
            return "";
        }
        case Args::Name:
            if (!count(1, 1)) return "needs one name";
            c.name = a[0];
            return "";
        case Args::Phase:
        case Args::PhaseUntil:
            if (a.empty() || !IsPhase(a[0])) return "needs a phase: " + PhaseChoice();
            c.name = a[0];
            if (a.size() == 1) return "";
            // "until phase PLAY timeout 5" arrives as three words: PLAY, timeout, 5. With the
            // phase alone, the command keeps its default timeout of 60. Zero is refused because
            // such a wait would fail at its first look unless the phase already matched.
            if (shape == Args::PhaseUntil && a.size() == 3 && a[1] == "timeout" && ToNumber(a[2], c.timeout) &&
                c.timeout > 0 && c.timeout <= kMaxSeconds) {
                return "";
            }
            return shape == Args::PhaseUntil ? "the only option is 'timeout S' with S above 0 and at most 1000000000"
                                             : "takes one phase";
        case Args::Window:
            // The window name itself is not checked here, so a misspelt one fails the run when the
            // command is reached, not the parse.
            if (!count(2, 2) || (a[1] != "open" && a[1] != "closed")) return "needs a window name and open or closed";
            c.name = a[0];
            c.open = a[1] == "open";
            return "";
        case Args::Key:
            if (!count(2, 2) || (a[1] != "down" && a[1] != "up")) return "needs a key name and down or up";
            if (!Keys::FromName(a[0])) {
                return "knows no key '" + a[0] + "' (Left, Right, Up, Down, A, D, W, Space, Return, Escape, F11, LeftAlt, RightAlt)";
            }
            c.name = a[0];
            // The table row for "key" carries KeyDown, so the release has to switch the op here.
            if (a[1] == "up") c.op = ScriptOp::KeyUp;
            return "";
        case Args::Focus:
            if (!count(1, 1) || (a[0] != "lost" && a[0] != "gained")) return "needs lost or gained";
            c.open = a[0] == "gained";
            return "";
        case Args::Turn:
            if (!count(1, 1) || (a[0] != "landscape" && a[0] != "upright")) return "needs landscape or upright";
            c.open = a[0] == "landscape";
            return "";
    }
    // Reached only by a shape without a case above; the non-empty text makes Parse reject the
    // line.
    return "bad arguments";
}

}  // namespace

// Looks up each command's op in kCommands and stops at the first row marked as driving the
// pointer.
bool Script::UsesPointer() const {
    for (const ScriptCommand& c : commands) {
        for (const CommandEntry& entry : kCommands) {
            if (entry.op == c.op && entry.pointer) return true;
        }
    }
    return false;
}

std::optional<Script> ScriptParser::Parse(std::string_view text, std::string& error) {
    Script script;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // Without a '#', find returns npos and substr keeps the whole line. The cut is made before
        // splitting into words, so no argument can contain '#'.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Blank and comment lines add no command but still advance lineNo, so messages match the
        // file.
        if (w.empty()) continue;
        std::size_t used = 0;
        const CommandEntry* entry = FindEntry(w, used);
        const std::string where = std::to_string(lineNo) + ": ";
        if (!entry) {
            error = where + "unknown command '" + w[0] + "'";
            return std::nullopt;
        }
        ScriptCommand command;
        command.op = entry->op;
        command.line = lineNo;
        // At least one word was found, so a character other than space or tab exists and the start
        // is valid.
        command.text = line.substr(line.find_first_not_of(" \t"));
        const std::string reason = ReadArgs(entry->args, std::vector<std::string>(w.begin() + static_cast<long>(used), w.end()), command);
        if (!reason.empty()) {
            error = where + entry->words + " " + reason + " (" + entry->usage + ")";
            return std::nullopt;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}
