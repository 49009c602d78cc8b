// Measures the game's sound: loudness (ITU-R BS.1770-4, EBU Tech 3342), true peak and clipping
// of a 16-bit WAV; the loudness of the windows where a trace's sound effects start; where
// music starts over; and a table of the game's own effects. One figure per line,
// "name: value unit".
//   audio_meter FILE.wav [--phone]
//   audio_meter EFFECTS.wav --trace TRACE.jsonl [--fps 60] [--window 0.12] [--ids 1,2,3]
//               [--against MUSIC.wav] [--phone]
//   audio_meter MUSIC.wav --repeat [--stretch 8]
//   audio_meter --sounds RESOURCE_DIR
// --phone puts a phone speaker (a 500 Hz Butterworth high-pass, 12 dB per octave) before the
// K-weighting; peaks and clipping are always those of the file itself. A mono file is
// measured as one channel (BS.1770-4); the --sounds table hears each mono effect centred on
// both channels. Exit status 2 for a bad command line or an unreadable file (one line why).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/audio/EventWindows.h"
#include "tools/audio/LoudnessMeter.h"
#include "tools/audio/PeakMeter.h"
#include "tools/audio/RepeatFinder.h"
#include "tools/audio/SoundTable.h"
#include "tools/audio/TraceEvents.h"
#include "tools/audio/WavFile.h"

namespace {

constexpr const char* kUsage =
    "usage: audio_meter FILE.wav [--phone] | FILE.wav --trace TRACE.jsonl [--fps 60] [--window 0.12] "
    "[--ids 1,2,3] [--against MUSIC.wav] [--phone] | FILE.wav --repeat [--stretch 8] | --sounds RESOURCE_DIR";

// An empty string means the option was not given. Once ParseArgs succeeds, exactly one of `wav`
// and `sounds` is set. Without `ids` every traced effect is measured; with it, the set also
// decides which ids are printed.
struct Options {
    std::string wav, trace, against, sounds;
    bool phone = false, repeat = false;
    double fps = 60.0, window = 0.12, stretch = 8.0;
    std::optional<std::set<int>> ids;
};

// Returns the exit status so that callers can write `return Fail(...)`. The line goes to stderr,
// apart from the figures on stdout.
int Fail(const std::string& line) {
    std::fprintf(stderr, "audio_meter: %s\n", line.c_str());
    return 2;
}

bool ParsePositive(const char* text, double& value) {
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // The negated comparison also rejects NaN, and the upper bound rejects infinity. Trailing text
    // such as "12x" fails because parsing stops before the terminator. `value` keeps its old
    // content on failure.
    if (end == text || *end != '\0' || !(parsed > 0.0) || parsed > 1e6) return false;
    value = parsed;
    return true;
}

bool ParseIds(const std::string& text, std::set<int>& ids) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        char* end = nullptr;
        const long id = std::strtol(item.c_str(), &end, 10);
        // The empty test is needed because strtol reads "" as 0 with `end` at the terminator, so
        // "1,,3" would otherwise gain id 0. A number too large for long saturates and fails the
        // upper bound.
        if (item.empty() || *end != '\0' || id < 0 || id > 1000000) return false;
        ids.insert(static_cast<int>(id));
    }
    // Empty text yields no items and is refused here. Repeated ids collapse in the set.
    return !ids.empty();
}

// Reads one option with its value at argv[i]; false with `why` set when it is faulty.
bool ParseValued(const std::string& arg, const char* value, Options& o, std::string& why) {
    if (arg == "--trace") o.trace = value;
    else if (arg == "--against") o.against = value;
    else if (arg == "--sounds") o.sounds = value;
    else if (arg == "--ids") {
        std::set<int> ids;
        if (!ParseIds(value, ids)) return (why = "--ids takes effect ids like 1,2,3"), false;
        // A second --ids replaces the earlier list instead of adding to it.
        o.ids = ids;
    } else {
        // --stretch is the fallback, which holds because ParseArgs passes only names from its
        // `valued` set. A new name in that set needs its own branch, or its value would land in
        // `stretch`.
        double& target = arg == "--fps" ? o.fps : arg == "--window" ? o.window : o.stretch;
        if (!ParsePositive(value, target)) return (why = arg + " takes a positive number, not \"" + value + "\""), false;
    }
    return true;
}

std::optional<Options> ParseArgs(int argc, char** argv, std::string& why) {
    Options o;
    const std::set<std::string> valued = {"--trace", "--against", "--sounds", "--ids", "--fps", "--window", "--stretch"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--phone") o.phone = true;
        else if (arg == "--repeat") o.repeat = true;
        else if (valued.count(arg)) {
            if (i + 1 >= argc) return (why = arg + " needs a value"), std::nullopt;
            // The increment consumes the value, so the loop does not see it again as an argument
            // of its own.
            if (!ParseValued(arg, argv[++i], o, why)) return std::nullopt;
        } else if (!arg.empty() && arg[0] != '-' && o.wav.empty()) o.wav = arg;
        else return (why = "unknown argument \"" + arg + "\"; " + kUsage), std::nullopt;
    }
    // The two sides are equal when both inputs are missing or both are given, so this demands
    // exactly one. These combination checks follow the loop so that the order of the options does
    // not matter.
    if (o.sounds.empty() == o.wav.empty()) return (why = kUsage), std::nullopt;
    if (!o.against.empty() && o.trace.empty()) return (why = "--against needs --trace"), std::nullopt;
    if (o.repeat && !o.trace.empty()) return (why = "--repeat and --trace are separate measures"), std::nullopt;
    return o;
}

void PrintReport(const AudioBuffer& sound, const Options& o) {
    const LoudnessReport loud = LoudnessMeter::Measure(sound, o.phone);
    const PeakReport peak = PeakMeter::Measure(sound);
    std::printf("sample rate: %d Hz\nchannels: %zu\nlength: %.3f s\n", sound.sampleRate, sound.channels.size(), sound.seconds());
    if (o.phone) std::printf("filter: phone speaker, 500 Hz high-pass\n");
    std::printf("integrated loudness: %.2f LUFS\n", loud.integrated);
    std::printf("momentary max: %.2f LUFS\nmomentary max at: %.1f s\n", loud.momentaryMax, loud.momentaryMaxAt);
    std::printf("short-term max: %.2f LUFS\nshort-term max at: %.1f s\n", loud.shortTermMax, loud.shortTermMaxAt);
    if (loud.range) std::printf("loudness range: %.2f LU\n", *loud.range);
    else std::printf("loudness range: none\n");
    std::printf("true peak: %.2f dBTP\nsample peak: %.2f dBFS\n", PeakMeter::Decibels(peak.truePeak), PeakMeter::Decibels(peak.samplePeak));
    std::printf("clipped samples: %zu\n", peak.clipped);
    // The position means something only when a sample clipped. The channel index counts from 0 and
    // is printed from 1.
    if (peak.clipped > 0) std::printf("first clip at: %.4f s\nfirst clip channel: %zu\n", peak.firstClipAt, peak.firstClipChannel + 1);
}

// Keeps the order of the events, so onset i belongs to events[i]. The rate is a parameter because
// the effects and the music may have different sample rates and each needs its own onsets.
std::vector<std::size_t> Onsets(const std::vector<SoundEvent>& events, double fps, int rate) {
    std::vector<std::size_t> onsets;
    for (const auto& e : events) onsets.push_back(EventWindows::Onset(e.frame, fps, rate));
    return onsets;
}

// `effect` and `music` run in parallel: index i is the same event in both.
void PrintId(int id, const std::vector<double>& effect, const std::vector<double>& music, bool against) {
    std::printf("se %d count: %zu\n", id, effect.size());
    // An id without measured events still reports its count of 0, but has no median to print.
    if (effect.empty()) return;
    std::printf("se %d median: %.2f LUFS\n", id, EventWindows::Median(effect));
    if (!against) return;
    std::vector<double> difference;
    // Differences are taken per event before the median, which is not the difference of the
    // medians. Effects -20, -10, -30 against music -30, -25, -20 differ by 10, 15, -10, with
    // median 10, whereas the medians -20 and -25 are only 5 apart.
    for (std::size_t i = 0; i < effect.size(); ++i) difference.push_back(effect[i] - music[i]);
    std::printf("se %d against median: %.2f LUFS\n", id, EventWindows::Median(music));
    std::printf("se %d difference median: %.2f LU\n", id, EventWindows::Median(difference));
}

int RunEvents(const AudioBuffer& effects, const Options& o) {
    std::ifstream traceFile(o.trace);
    if (!traceFile) return Fail(o.trace + ": cannot be opened");
    std::optional<AudioBuffer> music;
    if (!o.against.empty()) {
        std::string why;
        music = WavFile::Read(o.against, why);
        if (!music) return Fail(o.against + ": " + why);
    }
    std::vector<SoundEvent> events;
    for (const auto& e : TraceEvents::Read(traceFile)) {
        if (!o.ids || o.ids->count(e.id)) events.push_back(e);
    }
    const auto effect = EventWindows::Loudness(effects, Onsets(events, o.fps, effects.sampleRate), o.window, o.phone);
    // Without music this stays at one zero per event, so the loop below can index it and its NaN
    // test passes. PrintId does not print those zeros.
    std::vector<double> other(events.size());
    if (music) other = EventWindows::Loudness(*music, Onsets(events, o.fps, music->sampleRate), o.window, o.phone);
    // The map orders the output by ascending id, whatever the order in the trace.
    std::map<int, std::pair<std::vector<double>, std::vector<double>>> byId;
    // Indexing creates an empty entry, so a requested id that does not occur in the trace is still
    // printed with count 0.
    if (o.ids) for (const int id : *o.ids) byId[id];
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        auto& [mine, theirs] = byId[events[i].id];
        // One missing side drops the event from both lists, which keeps them paired. Music shorter
        // than the effects therefore lowers the effect counts too.
        if (std::isnan(effect[i]) || std::isnan(other[i])) {  // past an end
            ++skipped;
            continue;
        }
        mine.push_back(effect[i]);
        theirs.push_back(other[i]);
    }
    // `events` counts what passed the id filter, skipped ones included: with 10 events and 2
    // skipped, the counts per id add up to 8.
    std::printf("window: %.3f s\nevents: %zu\nevents past the end: %zu\n", o.window, events.size(), skipped);
    if (o.phone) std::printf("filter: phone speaker, 500 Hz high-pass\n");
    for (const auto& [id, values] : byId) PrintId(id, values.first, values.second, music.has_value());
    return 0;
}

int RunRepeat(const AudioBuffer& sound, const Options& o) {
    const auto lag = RepeatFinder::Find(sound, 1.0, o.stretch);
    // The lag is in samples: 96000 at 48000 Hz prints as 2.00000 s. Finding no repeat is a result,
    // not a failure, so the status is 0 either way.
    if (lag) std::printf("repeat: %.5f s\nrepeat samples: %zu\n", static_cast<double>(*lag) / sound.sampleRate, *lag);
    else std::printf("repeat: none\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    const auto options = ParseArgs(argc, argv, why);
    if (!options) return Fail(why);
    // This mode must be handled before the WAV is read, because `wav` is empty here. Other options
    // given with --sounds have no effect.
    if (!options->sounds.empty()) {
        const auto rows = SoundTable::Measure(options->sounds);
        if (rows.empty()) return Fail(options->sounds + ": no Sounds/*.sfx there");
        SoundTable::Print(rows);
        return 0;
    }
    const auto sound = WavFile::Read(options->wav, why);
    if (!sound) return Fail(options->wav + ": " + why);
    // ParseArgs refuses --repeat together with --trace, so at most one of these two branches
    // applies; with neither, the full report is printed.
    if (options->repeat) return RunRepeat(*sound, *options);
    if (!options->trace.empty()) return RunEvents(*sound, *options);
    PrintReport(*sound, *options);
    return 0;
}
