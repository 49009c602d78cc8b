// The script language on any text: a script parses into commands whose values are in
// range, or it is refused with "LINE: reason". A parsed script then runs for a short while
// against a headless frame loop (no scene: clicks and window checks find nothing, so they
// fail as they would in a run), the way `--script` drives the game.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "game/flow/GameController.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr int kFps = 1000;
constexpr int kMaxFrames = 200;  // 0.2 s of game time at kFps

void CheckValues(const ScriptCommand& c) {
    FUZZ_CHECK(!c.text.empty() && c.text[0] != ' ' && c.text[0] != '\t');
    FUZZ_CHECK(std::isfinite(c.number) && std::isfinite(c.position.x) && std::isfinite(c.position.y));
    switch (c.op) {
        case ScriptOp::Wait: FUZZ_CHECK(c.number >= 0); break;
        case ScriptOp::Frames: FUZZ_CHECK(c.number >= 0 && c.number == std::floor(c.number)); break;
        case ScriptOp::ExpectLevel:
        case ScriptOp::ExpectDepth: FUZZ_CHECK(c.number == std::floor(c.number)); break;
        case ScriptOp::UntilPhase: FUZZ_CHECK(std::isfinite(c.timeout) && c.timeout > 0); [[fallthrough]];
        case ScriptOp::ExpectPhase: {
            bool known = false;
            for (int p = phase::ENTRY; p <= phase::CLEAR; ++p) known |= c.name == GameController::PhaseName(p);
            FUZZ_CHECK(known);
            break;
        }
        case ScriptOp::Click:
        case ScriptOp::Screenshot:
        case ScriptOp::ExpectWindow: FUZZ_CHECK(!c.name.empty()); break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<Script> script = ScriptParser::Parse(text, error);
    if (!script) {
        // "LINE: reason", the line counted from 1.
        const std::size_t colon = error.find(": ");
        FUZZ_CHECK(colon != std::string::npos && colon > 0);
        FUZZ_CHECK(error.find_first_not_of("0123456789") == colon && error[0] != '0');
        return 0;
    }
    int lastLine = 0;
    for (const ScriptCommand& c : script->commands) {
        FUZZ_CHECK(c.line > lastLine);
        lastLine = c.line;
        CheckValues(c);
        // A screenshot would only log that this run cannot draw; keep its name out of the
        // file system all the same.
        if (c.op == ScriptOp::Screenshot) return 0;
    }

    EngineContext::Reset();
    HeadlessBackend backend(kFps, 450, 800);
    std::string backendError;
    FUZZ_CHECK(backend.Init(backendError));
    FrameLoop loop(backend);
    GameProbe probe;
    const int phase = static_cast<int>(size % 6) - 1;  // -1: no game controller yet
    probe.phase = [phase] { return phase; };
    probe.level = [] { return 1; };
    probe.depth = [] { return 0; };
    ScriptRunner runner(std::move(*script), "fuzz.script", probe, loop);
    loop.AddFrameStartHook([&runner] { runner.Step(); });
    for (int frame = 0; frame < kMaxFrames && loop.RunFrame(); ++frame) {
    }
    EngineContext::Reset();
    return 0;
}
