// The audio meter as a program: its report of a WAV, the effect windows of a trace, the table
// of the game's effects, and one line with status 2 for whatever it cannot measure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/E2eRun.h"
#include "tests/tools/audio_meter/MeterSignals.h"
#include "tools/audio/WavFile.h"

using namespace meter_test;
using e2e::Quote;
using e2e::ReadFile;
namespace fs = std::filesystem;

namespace {

// What one run of the meter left behind. The exit code stays -1 unless the command ended normally.
struct MeterRun {
    int exitCode = -1;
    std::string out, err;
    std::map<std::string, std::string> figures;  // "name: value unit" lines by name

    // Reads the leading number and ignores the unit, so "0.500 s" gives 0.5. A missing figure
    // fails the test and returns NAN, which no EXPECT_NEAR accepts, so the test can go on without
    // crashing. Text such as "none" would read as 0; compare that through `figures` instead.
    double Figure(const std::string& name) const {
        const auto it = figures.find(name);
        if (it == figures.end()) {
            ADD_FAILURE() << "no figure \"" << name << "\" in:\n" << out;
            return NAN;
        }
        return std::strtod(it->second.c_str(), nullptr);
    }
};

// Runs the meter through the shell in the test's scratch folder. Wav and Text write an input file
// there and return its path already quoted, so their results can be joined straight into the
// argument string for Meter.
class AudioMeter : public e2e::ScratchTest {
public:
    AudioMeter() : ScratchTest("audio-meter") {}

    // `args` goes into the shell command as it is, so the caller must quote paths. Each run
    // overwrites the same two output files, which is why their text is copied into the result
    // before the next run.
    MeterRun Meter(const std::string& args) {
        MeterRun run;
        const std::string command = Quote(AUDIO_METER) + " " + args + " > " + Quote((dir / "out").string()) + " 2> " +
                                    Quote((dir / "err").string());
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(dir / "out");
        run.err = ReadFile(dir / "err");
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            // Splits at the first ": ". Lines without one, such as table rows, stay in `out` only,
            // and a name printed twice keeps its last value.
            const auto colon = line.find(": ");
            if (colon != std::string::npos) run.figures[line.substr(0, colon)] = line.substr(colon + 2);
        }
        return run;
    }
    std::string Wav(const std::string& name, const AudioBuffer& sound) {
        const fs::path file = dir / name;
        // The file stays in the scratch folder, so a later run in the same test can name it again
        // without writing it anew.
        EXPECT_TRUE(WavFile::Write(file, sound));
        return Quote(file.string());
    }
    std::string Text(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return Quote((dir / name).string());
    }
};

// `seconds` of silence with `amplitude` 997 Hz bursts of 0.12 s at the given samples.
std::vector<float> Bursts(int rate, double seconds, const std::vector<std::pair<std::size_t, double>>& bursts) {
    // Bursts replace the silence rather than mix with it, and each must end inside the buffer. At
    // 48 kHz a burst is 5760 samples, so one at 240000 ends at 245760, well within the 288000
    // samples of 6 s.
    auto s = Silence(rate, seconds);
    for (const auto& [at, amplitude] : bursts) {
        const auto burst = Sine(rate, 0.12, 997.0, amplitude);
        std::copy(burst.begin(), burst.end(), s.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return s;
}

}  // namespace

TEST_F(AudioMeter, ReportsLoudnessPeaksAndClipping) {
    // An amplitude of 0.1 is 20·log10(0.1) = -20 dB, and a 997 Hz tone at that level in both
    // channels also reads -20 LUFS, so every figure here expects the same number.
    auto sine = Sine(44100, 5.0, 997.0, 0.1);
    const MeterRun quiet = Meter(Wav("quiet.wav", Both(44100, sine)));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_NEAR(quiet.Figure("integrated loudness"), -20.0, 0.05);
    EXPECT_NEAR(quiet.Figure("momentary max"), -20.0, 0.05);
    EXPECT_NEAR(quiet.Figure("true peak"), -20.0, 0.1);
    EXPECT_NEAR(quiet.Figure("sample peak"), -20.0, 0.1);
    EXPECT_EQ(quiet.figures.at("clipped samples"), "0");
    EXPECT_EQ(quiet.figures.count("first clip at"), 0u);
    EXPECT_EQ(quiet.figures.at("sample rate"), "44100 Hz");

    // One full-scale sample: index 22050 at 44100 Hz is 0.5 s, the time expected below for the
    // first clip.
    sine[22050] = 1.0f;
    const MeterRun clipped = Meter(Wav("clipped.wav", Mono(44100, sine)) + " --phone");
    ASSERT_EQ(clipped.exitCode, 0) << clipped.err;
    EXPECT_EQ(clipped.figures.at("clipped samples"), "1");
    EXPECT_NEAR(clipped.Figure("first clip at"), 0.5, 1e-4);
    // A single channel carries half the power of two, 3.01 dB less, hence -23.01 instead of -20.
    // The filter's loss brings it to -23.27.
    EXPECT_NEAR(clipped.Figure("integrated loudness"), -23.01 - 0.26, 0.1);  // 997 Hz through the phone's 500 Hz high-pass
}

// Effects at 48 kHz and 60 fps (800 samples a frame): id 3 is a -20 LUFS burst, id 5 a -40
// LUFS one, over music that is a steady -30 LUFS tone.
TEST_F(AudioMeter, MeasuresTheWindowsWhereEffectsStart) {
    const int rate = 48000;
    // Each position is a trace frame times 800: frame 60 is sample 48000, frame 210 is 168000,
    // frame 300 is 240000. Amplitude 0.1 gives -20 LUFS and 0.01 gives -40. Moving a burst means
    // changing its frame in the trace too.
    const auto effects = Bursts(rate, 6.0, {{48000, 0.1}, {96000, 0.1}, {144000, 0.1}, {168000, 0.01}, {216000, 0.01}, {240000, 0.1}});
    const std::string trace = Text("trace.jsonl",
                                   "{\"frame\":1,\"t\":0.016667,\"ev\":\"phase\",\"phase\":\"ENTRY\"}\n"
                                   "not a line of JSON\n\n"
                                   "{\"frame\":60,\"t\":1.0,\"ev\":\"se\",\"id\":3}\n"
                                   "{\"frame\":61,\"ev\":\"se\",\"id\":\"3\"}\n"
                                   "{\"frame\":-5,\"ev\":\"se\",\"id\":3}\n"
                                   "{\"frame\":120,\"ev\":\"se\",\"id\":3}\n"
                                   "{\"frame\":180,\"ev\":\"se\",\"id\":3}\n"
                                   "{\"frame\":210,\"ev\":\"se\",\"id\":5}\n"
                                   "{\"frame\":270,\"ev\":\"se\",\"id\":5}\n"
                                   "{\"frame\":300,\"ev\":\"se\",\"id\":7}\n"
                                   "{\"frame\":355,\"ev\":\"se\",\"id\":3}\n");  // its window ends past the 6 s
    // Frame 355 starts at sample 284000, only 4000 samples (0.083 s) before the end. The lines
    // with a broken body, a text id or a negative frame must neither stop the run nor add to the
    // counts.
    const MeterRun run = Meter(Wav("effects.wav", Both(rate, effects)) + " --trace " + trace + " --ids 3,5 --against " +
                               Wav("music.wav", Both(rate, Sine(rate, 6.0, 997.0, std::pow(10.0, -30.0 / 20.0)))));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.figures.at("events"), "6");
    EXPECT_EQ(run.figures.at("events past the end"), "1");
    // Four well-formed lines carry id 3, but the one at frame 355 is left out of the count.
    EXPECT_EQ(run.figures.at("se 3 count"), "3");
    EXPECT_NEAR(run.Figure("se 3 median"), -20.0, 0.3);
    EXPECT_NEAR(run.Figure("se 3 against median"), -30.0, 0.1);
    // The difference is effect minus music: -20 - (-30) = 10 here, and -40 - (-30) = -10 for id 5.
    EXPECT_NEAR(run.Figure("se 3 difference median"), 10.0, 0.3);
    EXPECT_EQ(run.figures.at("se 5 count"), "2");
    EXPECT_NEAR(run.Figure("se 5 median"), -40.0, 0.3);
    EXPECT_NEAR(run.Figure("se 5 difference median"), -10.0, 0.3);
    // Id 7 is in the trace but not in --ids, so it gets no figures.
    EXPECT_EQ(run.figures.count("se 7 count"), 0u);

    // At 120 fps the same frames start twice as early: frame 355 then fits in the file.
    const MeterRun fast = Meter(Quote((dir / "effects.wav").string()) + " --trace " + trace + " --fps 120 --ids 3");
    ASSERT_EQ(fast.exitCode, 0) << fast.err;
    // At 400 samples a frame, frame 355 starts at sample 142000, about 2.96 s in. The windows no
    // longer line up with the bursts, so only counts are checked, not levels.
    EXPECT_EQ(fast.figures.at("se 3 count"), "4");
    EXPECT_EQ(fast.figures.at("events past the end"), "0");
    // Without --against there is nothing to compare with, so no difference is printed.
    EXPECT_EQ(fast.figures.count("se 3 difference median"), 0u);
}

TEST_F(AudioMeter, FindsWhereMusicRepeats) {
    const int rate = 22050;
    // Three seconds of noise repeated to fill 20 s, so the only right answer is the 3 s period.
    // The tolerance of 1e-4 s is about two samples at this rate.
    const auto loop = Repeated(Noise(5, 3 * rate, 0.3), 20 * rate);
    const MeterRun run = Meter(Wav("loop.wav", Mono(rate, loop)) + " --repeat");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NEAR(run.Figure("repeat"), 3.0, 1e-4);
    // An 18 s stretch and its copy 3 s later would need 21 s, more than the 20 s there are, so no
    // repeat can be found.
    EXPECT_EQ(Meter(Quote((dir / "loop.wav").string()) + " --repeat --stretch 18").figures.at("repeat"), "none");
}

TEST_F(AudioMeter, TablesTheGamesEffects) {
    const MeterRun run = Meter("--sounds " + Quote(DEPTHRUN_RESOURCE_DIR));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The expected row count comes from the .sfx files on disk, so a new sound needs no change
    // here, but one that the meter's table misses makes the test fail.
    int sounds = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(DEPTHRUN_RESOURCE_DIR) / "Sounds"))
        sounds += entry.path().extension() == ".sfx";
    std::istringstream lines(run.out);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| se_", 0) != 0) continue;
        ++rows;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;  // every effect sounds
        EXPECT_EQ(line.find("not in the table"), std::string::npos) << line;
    }
    EXPECT_EQ(rows, sounds);
    // The scratch folder holds no game resources, so the same option must be refused.
    EXPECT_EQ(Meter("--sounds " + Quote(dir.string())).exitCode, 2);
}

namespace {

// Lowest byte first, as WAV files store numbers: 48000 is 0xBB80, so four bytes give 80 BB 00 00.
// Bits above the requested bytes are dropped.
std::string Le(std::uint32_t value, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
}

// A WAV header of the given format with `dataBytes` of zeros.
std::string Header(int tag, int channels, int bits, std::uint32_t dataBytes) {
    // Bytes per frame, all channels together: 2 channels of 16 bits make 4, and so 192000 bytes a
    // second. The RIFF size is 36 + dataBytes because it leaves out its own first 8 bytes of the
    // 44-byte header.
    const int block = channels * bits / 8;
    return "RIFF" + Le(36 + dataBytes, 4) + "WAVEfmt " + Le(16, 4) + Le(static_cast<std::uint32_t>(tag), 2) +
           Le(static_cast<std::uint32_t>(channels), 2) + Le(48000, 4) + Le(static_cast<std::uint32_t>(48000 * block), 4) +
           Le(static_cast<std::uint32_t>(block), 2) + Le(static_cast<std::uint32_t>(bits), 2) + "data" + Le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

}  // namespace

TEST_F(AudioMeter, RefusesWhatItCannotMeasureInOneLine) {
    // A valid 16-bit stereo file to cut from: 30 bytes end inside the format chunk, and 36 end
    // just before the "data" tag.
    const std::string good = Header(1, 2, 16, 4800);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text.wav", "this is not a sound\n"},
        {"eight-bit.wav", Header(1, 1, 8, 4800)},
        {"float.wav", Header(3, 2, 32, 4800)},
        {"three-channels.wav", Header(1, 3, 16, 4800)},
        {"cut-header.wav", good.substr(0, 30)},
        {"no-data.wav", good.substr(0, 36)},
        {"empty.wav", ""},
    };
    std::vector<std::string> commands;
    // Text writes the file and returns its quoted path, which is already a complete argument
    // string.
    for (const auto& [name, bytes] : files) commands.push_back(Text(name, bytes));
    commands.push_back(Quote((dir / "missing.wav").string()));
    commands.push_back(Quote((dir / "text.wav").string()) + " --fps fast");
    commands.push_back(Quote((dir / "text.wav").string()) + " --against x.wav");
    commands.push_back("--loud");
    // No arguments at all.
    commands.push_back("");
    for (const auto& args : commands) {
        const MeterRun run = Meter(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        // Exactly one newline means one message line, neither silence nor a longer usage text.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
    }
    // The message must also name the sample size that was refused.
    const MeterRun eight = Meter(Quote((dir / "eight-bit.wav").string()));
    EXPECT_NE(eight.err.find("8-bit"), std::string::npos) << eight.err;
}

TEST_F(AudioMeter, ReadsTheFramesOfARecordingCutShort) {
    // The header still promises 192000 data bytes, one second. Cutting 96000 leaves 24000 whole
    // frames of 4 bytes, so the length must come from the bytes present: 0.5 s.
    std::string bytes = Header(1, 2, 16, 48000 * 4);
    bytes.resize(bytes.size() - 48000 * 2);  // half a second of the second missing
    const MeterRun run = Meter(Text("cut.wav", bytes));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.figures.at("length"), "0.500 s");
}
