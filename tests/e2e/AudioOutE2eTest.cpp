// The real executable's --audio-out: a headless run writes what the player would hear as a
// 48 kHz 16-bit stereo WAV, one frame's time after another (an ad's standstill included, the
// music faded out under it); the settings' switches act through the mix, so with both off
// the file is silent; and the takes an effect sounds never move the game's own draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using e2e::Json;
using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // RMS of the left channel over frames [from, to), in dB of full scale (-200 for silence).
    double RmsDb(std::size_t from, std::size_t to) const {
        double sum = 0.0;
        for (std::size_t f = from; f < to; ++f) sum += std::pow(samples[f * channels] / 32768.0, 2);
        return sum > 0.0 ? 10.0 * std::log10(sum / static_cast<double>(to - from)) : -200.0;
    }
};

std::uint32_t Little(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The plain 44-byte header the game writes, then the samples.
Wav ReadWav(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        ADD_FAILURE() << file << " is not the WAV the game writes";
        return wav;
    }
    EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8) << "the RIFF length";
    EXPECT_EQ(Little(bytes, 40, 4), bytes.size() - 44) << "the data length";
    wav.channels = static_cast<int>(Little(bytes, 22, 2));
    wav.rate = static_cast<int>(Little(bytes, 24, 4));
    wav.bits = static_cast<int>(Little(bytes, 34, 2));
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

struct AudioOut : e2e::ScratchTest {
    AudioOut() : ScratchTest("audio-out") {}

    RunResult Depthrun(const std::string& args, const std::string& data = "data") {
        fs::create_directories(dir / data);
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --data-dir " + Quote((dir / data).string()) +
                                " --trace " + Quote((dir / "trace.jsonl").string()) + " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    std::string Out() const { return (dir / "run.wav").string(); }
};

// The trace without its sound lines: what the game did, as opposed to what it sounded.
std::vector<Json> WithoutSound(const RunResult& run) {
    std::vector<Json> kept;
    for (const Json& e : run.trace) {
        if (e["ev"] != "se") kept.push_back(e);
    }
    return kept;
}

long long FrameOf(const RunResult& run, const std::string& kind, const std::string& what) {
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == kind && e["what"] == what) return e["frame"].get<long long>();
    }
    return -1;
}

}  // namespace

TEST_F(AudioOut, ARunWritesEveryFramesTimeAndTheMusicFadesOutUnderAnAd) {
    // Seed 11 clears level 1 and opens an interstitial after it.
    const RunResult run = Depthrun("--seed 11 --autoplay --max-seconds 14 --audio-out " + Quote(Out()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Wav wav = ReadWav(Out());
    EXPECT_EQ(wav.rate, 48000);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bits, 16);
    // 800 frames of audio for every game frame but the first, an ad's standstill included.
    const long long lastFrame = run.trace.back()["frame"].get<long long>();
    EXPECT_NEAR(static_cast<double>(wav.Frames()), static_cast<double>(lastFrame) * 800.0, 800.0);

    const long long opening = FrameOf(run, "interstitial", "opening");
    const long long closed = FrameOf(run, "interstitial", "closed");
    ASSERT_GT(opening, 60) << "the seed no longer shows an interstitial";
    ASSERT_GT(closed, opening + 60);
    const auto at = [](long long frame, double seconds = 0.0) {
        return static_cast<std::size_t>(frame * 800 + static_cast<long long>(seconds * 48000));
    };
    const double before = wav.RmsDb(at(opening, -1.0), at(opening));
    const double during = wav.RmsDb(at(opening, 0.1), at(closed));
    const double after = wav.RmsDb(at(closed, 0.1), std::min(wav.Frames(), at(closed, 1.1)));
    EXPECT_GT(before, -40.0) << "the music plays before the ad";
    EXPECT_LT(during, before - 50.0) << "the music fades out under the ad";
    EXPECT_GT(after, -40.0) << "and back in after it";
    // It fades rather than cuts: in the first 10 ms of the ad there is still some music.
    EXPECT_GT(wav.RmsDb(at(opening), at(opening, 0.01)), -60.0);
    // Nothing clips.
    for (std::size_t i = 0; i < wav.samples.size(); ++i) ASSERT_LT(std::abs(wav.samples[i]), 32767) << i;
}

TEST_F(AudioOut, WithMusicAndSoundOffTheFileIsSilentAndTheGamePlaysTheSame) {
    const std::string args = "--seed 11 --autoplay --max-seconds 12 --audio-out " + Quote(Out());
    const RunResult heard = Depthrun(args, "heard");
    ASSERT_EQ(heard.exitCode, 0) << heard.err;
    EXPECT_FALSE(heard.Of("se").empty());
    const Wav loud = ReadWav(Out());
    EXPECT_GT(loud.RmsDb(0, loud.Frames()), -40.0);

    fs::create_directories(dir / "quiet");
    std::ofstream(dir / "quiet" / "settings.json") << R"({"music_on": 0, "sound_on": 0})";
    const RunResult quiet = Depthrun(args, "quiet");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    const Wav silent = ReadWav(Out());
    ASSERT_EQ(silent.Frames(), loud.Frames());
    for (std::size_t i = 0; i < silent.samples.size(); ++i) ASSERT_EQ(silent.samples[i], 0) << "sample " << i;
    // The takes the effects sounded came from the mixer's own draws: the run is the same run.
    EXPECT_TRUE(quiet.Of("se").empty());
    EXPECT_EQ(WithoutSound(quiet), WithoutSound(heard));
}

TEST_F(AudioOut, AFileThatCannotBeWrittenIsAUsageError) {
    const RunResult run = Depthrun("--max-seconds 1 --audio-out " + Quote((dir / "no" / "such" / "run.wav").string()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("depthrun: --audio-out: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}
