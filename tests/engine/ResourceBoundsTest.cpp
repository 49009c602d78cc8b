// The numbers in resource texts that size memory or work: each bound is accepted, a step
// beyond it refused with a message, before anything is allocated or rendered.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SynthParser.h"
#include "engine/core/Resources.h"
#include "engine/render/AnimationController.h"
#include "engine/render/SpriteSheet.h"
#include "tests/support/TestGame.h"

namespace {

std::string Sheet(const std::string& header, std::size_t width, std::size_t height) {
    std::string text = header + "palette\nframe a\n";
    for (std::size_t row = 0; row < height; ++row) text += std::string(width, '.') + "\n";
    return text;
}

TEST(ResourceBounds, SpriteSheetsKeepTheirTextureAndBoundsFinite) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: it parses
    };
    // Width and height differ by one: the gap beside a frame counts towards the 4096 texels
    // across, while a single row of frames may use the full 4096 in height. The ppu and pivot
    // cases sit on their limits, just past them, and far out where the sprite's world size would
    // leave the usable float range.
    const Case cases[] = {
        {"a frame 4095 wide (with its gap 4096)", Sheet("", 4095, 1), ""},
        {"a frame 4096 wide", Sheet("", 4096, 1), "line 2: with frame 'a' the sheet's texture is more than 4096 texels wide"},
        {"a frame 4096 high", Sheet("", 1, 4096), ""},
        {"a frame 4097 high", Sheet("", 1, 4097), "line 2: with frame 'a' the sheet's texture is more than 4096 texels high"},
        {"ppu 1", Sheet("ppu 1\n", 2, 2), ""},
        {"ppu 1024", Sheet("ppu 1024\n", 2, 2), ""},
        {"ppu 0.99", Sheet("ppu 0.99\n", 2, 2), "line 1: ppu needs a number from 1 to 1024"},
        {"ppu 1e-37", Sheet("ppu 1e-37\n", 2, 2), "line 1: ppu needs a number from 1 to 1024"},
        {"pivot -4 4", Sheet("pivot -4 4\n", 2, 2), ""},
        {"pivot 4.01 0", Sheet("pivot 4.01 0\n", 2, 2), "line 1: pivot needs two numbers from -4 to 4"},
        {"pivot 0 -1e38", Sheet("pivot 0 -1e38\n", 2, 2), "line 1: pivot needs two numbers from -4 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto sheet = SpriteSheet::Parse(c.text, "bounds", error);
        EXPECT_EQ(sheet.has_value(), c.error.empty());
        // The whole message is compared, and for an accepted text it must have stayed empty.
        EXPECT_EQ(error, c.error);
    }
}

TEST(ResourceBounds, SoundsThatWouldTakeTooLongToRenderAreRefused) {
    // Repeats one voice line, so the total length is the count times the voice's own: 10 * 60 s is
    // exactly the limit and is accepted, 11 * 60 s is not.
    const auto voices = [](int count, const std::string& voice) {
        std::string text = "rate 8000\n";
        for (int i = 0; i < count; ++i) text += voice + "\n";
        return text;
    };
    // One track with a single written note, which is repeated to fill the bars of the loop. The
    // release sets how long each note rings on, so it raises the total of the notes without making
    // the loop longer.
    const auto music = [](const std::string& header, const std::string& release) {
        return header + "track a\ninstrument sine release " + release + "\nnotes A4 1\n";
    };
    struct Case {
        const char* what;
        std::string text;
        bool isMusic;
        std::string error;  // empty: it parses
    };
    // A loop lasts bars * beats * 60 / tempo: 64 * 4 * 60 / 51.2 = 300 s and 64 * 16 * 60 / 20 =
    // 3072 s. The last case has a loop of just 64 s, so it can be refused for its notes alone.
    const Case cases[] = {
        {"voices of 600 s together", voices(10, "voice sine length 60"), false, ""},
        {"voices of 660 s together", voices(11, "voice sine length 60"), false,
         "the voices last 660 s together, more than 600 s"},
        {"a loop of 300 s (64 bars of 4 beats at tempo 51.2)", music("tempo 51.2\nbars 64\n", "0"), true, ""},
        {"a loop of 3072 s", music("tempo 20\nbars 64\nbeats 16\n", "0"), true,
         "the loop lasts 3072 s, more than 300 s"},
        // 16 whole notes of 0.9 * 4 beats at 1 s a beat, each ringing 37.5 s more: 16 * 41.1 s.
        {"notes of 657.6 s together", music("tempo 60\nbars 16\n", "37.5"), true,
         "the notes last 657.6 s together, more than 600 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Sounds and music have separate parsers with different result types, so each result is
        // reduced to whether it holds a value.
        const bool parsed = c.isMusic ? SynthParser::ParseMusic(c.text, error).has_value()
                                      : SynthParser::ParseSound(c.text, error).has_value();
        EXPECT_EQ(parsed, c.error.empty()) << error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ResourceBounds, AnAnimationRunsAtMostAThousandFramesASecond) {
    ResetAllServices();
    SpriteSheets::Clear();
    // The clip names a frame of this sheet, so the root must be set before the parse; otherwise
    // even the accepted rate could fail for want of the sheet.
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);  // for Sprites/player
    for (const char* fps : {"1000", "1000.5", "1e30"}) {
        SCOPED_TRACE(fps);
        std::string error;
        const auto controller =
            AnimationController::Parse(std::string("sheet Sprites/player\nclip a fps ") + fps + " loop idle_0\n", error);
        // Made a std::string because comparing two char pointers would compare addresses, not
        // text.
        const bool within = std::string(fps) == "1000";
        EXPECT_EQ(controller.has_value(), within) << error;
        if (!within) {
            EXPECT_EQ(error, "line 2: clip 'a' has fps above 1000");
        }
    }
    // Sheets and services are shared by the whole process, so what was loaded here is dropped
    // before other tests run.
    SpriteSheets::Clear();
    ResetAllServices();
}

}  // namespace
