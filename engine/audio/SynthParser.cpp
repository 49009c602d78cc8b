/*
 * Turns the text of an effect or a music loop into the data that Synth renders, or into one
 * message about the first fault found. Both parsers split the text into numbered lines of words
 * and choose a reader by each line's first word; the readers take their values through Words.
 * Limits that depend on several lines, such as pitch against rate or the total length, are checked
 * after the last line, because settings may follow the voices or tracks they affect. Music notes
 * are first gathered per track, with phrases copied in, and then placed on beats.
 */
#include "engine/audio/SynthParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// SplitLines keeps only lines with at least one word, so readers may use words[0] unchecked.
// Numbers start at 1, which leaves 0 free to mean no line.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// The carriage return counts as space, so text with CRLF line ends gives the same words.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The words of one line without its comment; "->" always stands as a word of its own.
std::vector<std::string> SplitWords(std::string_view raw) {
    // A comment starts with a "#" at the start of a word (a sharp inside a note stays).
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // In "freq C#5 # high" the first # follows a letter and stays; the second follows a space
        // and cuts off the rest.
        if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
            raw = raw.substr(0, i);
            break;
        }
    }
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < raw.size()) {
        if (IsSpace(raw[i])) {
            ++i;
        } else if (raw.compare(i, 2, "->") == 0) {
            // "C4->C5" gives the three words C4, -> and C5, while the minus of "-12" stays in its
            // word.
            words.emplace_back("->");
            i += 2;
        } else {
            // The character here is neither a space nor an arrow, so the loop below takes at least
            // one and no word is empty.
            const std::size_t start = i;
            while (i < raw.size() && !IsSpace(raw[i]) && raw.compare(i, 2, "->") != 0) ++i;
            words.emplace_back(raw.substr(start, i - start));
        }
    }
    return words;
}

// The lines that say something, without comments.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    // The number also moves on for blank and comment lines, so messages match the lines of the
    // file. Text that ends in a newline gives one more empty line, which is dropped.
    for (int number = 1; pos <= text.size(); ++number) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        Line line{number, SplitWords(text.substr(pos, end - pos))};
        pos = end + 1;
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return lines;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `i` into `mantissa` (at most 15 significant ones), counting those after
// the point in `exp10`; false when there are more.
bool TakeDigits(std::string_view w, std::size_t& i, bool fraction, std::uint64_t& mantissa, int& digits, int& exp10) {
    for (; i < w.size() && IsDigit(w[i]); ++i) {
        // Zeros right after the point count here too: "0.05" ends with mantissa 5 and exp10 -2.
        if (fraction) --exp10;
        if (mantissa == 0 && w[i] == '0') continue;
        // Fifteen digits stay below 2^53, so the mantissa becomes a double without rounding.
        // Leading zeros are skipped above and use up none of the fifteen.
        if (++digits > 15) return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(w[i] - '0');
    }
    return true;
}

// A plain decimal ("0.35", "-12", "2.5e-3") whose digits and power of ten a double holds
// exactly: then one multiplication or division, rounded once, is the nearest double, as
// strtod gives it. Nothing for any other word (strtod reads those).
std::optional<double> ExactDecimal(std::string_view w) {
    // 10^22 is the highest power of ten that a double holds exactly; a larger factor would bring
    // in a second rounding.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    const bool negative = !w.empty() && w[0] == '-';
    if (!w.empty() && (w[0] == '-' || w[0] == '+')) ++i;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exp10 = 0;
    const std::size_t first = i;
    if (!TakeDigits(w, i, false, mantissa, digits, exp10)) return std::nullopt;
    // One digit on either side of the point is enough: "5." and ".5" are read, "." and "-" are
    // not.
    bool any = i > first;
    if (i < w.size() && w[i] == '.') {
        const std::size_t point = ++i;
        if (!TakeDigits(w, i, true, mantissa, digits, exp10)) return std::nullopt;
        any = any || i > point;
    }
    if (!any) return std::nullopt;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        const bool down = i < w.size() && w[i] == '-';
        if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
        // An exponent without digits, or with more than three characters, is left to strtod; this
        // also keeps `e` within 999.
        if (i == w.size() || w.size() - i > 3) return std::nullopt;
        int e = 0;
        for (; i < w.size() && IsDigit(w[i]); ++i) e = e * 10 + (w[i] - '0');
        // "2.5e-3" has mantissa 25 and exp10 -1 from its fraction, so this makes -4 and the value
        // is 25 / 10000.
        exp10 += down ? -e : e;
    }
    if (i != w.size()) return std::nullopt;
    double value = 0.0;
    // Zero needs no power, so "0e99" gives 0 here although its exponent is outside the table.
    if (mantissa != 0) {
        if (exp10 < -22 || exp10 > 22) return std::nullopt;
        const double m = static_cast<double>(mantissa);
        // Small numbers are divided because negative powers of ten have no exact double to
        // multiply by.
        value = exp10 >= 0 ? m * kPowers[exp10] : m / kPowers[-exp10];
    }
    return negative ? -value : value;
}

// A decimal number written alone, as a stream in the classic locale reads one, without a
// stream or a locale (which a browser pays dearly for) and mostly without strtod (the game
// never changes the C locale), whose exact scan is slow there too.
bool ParseNumber(const std::string& word, double& out) {
    // strtod alone would also take "inf", "nan", hexadecimal numbers and leading spaces, so other
    // characters are refused first.
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    double value = 0.0;
    if (const auto exact = ExactDecimal(word)) {
        value = *exact;
    } else {
        char* end = nullptr;
        value = std::strtod(word.c_str(), &end);
        // strtod stops where the number ends, so "1e" and "3-4" leave a rest and are refused.
        if (end != word.c_str() + word.size()) return false;
    }
    // "1e999" overflows to infinity and fails here. `out` is written only after this test, so a
    // bad word leaves it as it was.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

// The classic locale fixes the decimal point and leaves out digit grouping. The stream's usual six
// significant digits apply, so 261.6256 is written 261.626.
std::string Text(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// Allowed values of a number: from `lo` (or above it, when `above`) up to `hi`.
struct Range {
    double lo;
    double hi;
    // Leaves out `lo` only. `hi` is allowed either way, so a value that must stay below its top
    // needs a further test, as duty has.
    bool above = false;

    bool Holds(double v) const { return (above ? v > lo : v >= lo) && v <= hi; }
    std::string Describe() const {
        return (above ? "above " : "from ") + Text(lo) + (above ? " and at most " : " to ") + Text(hi);
    }
};

// Rendering costs a step per sample of every voice: bounds on the sound's length and on its
// voices' lengths together keep a sound from taking minutes (or gigabytes) to load.
constexpr double kMaxSoundSeconds = 300.0;
// Voices that sound together count in full: ten of 60 s just pass, even if they all start at 0,
// and an eleventh does not.
constexpr double kMaxVoiceSeconds = 600.0;

// An effect's voice starts by 60 s and lasts at most 60 s, so it ends by 120 s; only music loops
// need the test against kMaxSoundSeconds.
constexpr Range kSeconds{0.0, 60.0};
constexpr Range kLength{0.0, 60.0, true};
constexpr Range kLevel{0.0, 1.0};
constexpr Range kVoiceLevel{0.0, 4.0};
// For pitches this is only the outer limit, equal to the highest rate a file may set; PitchFits
// applies the real one once the rate is known.
constexpr Range kHertz{0.0, 96000.0, true};

// Reads the values of a directive or a voice's keys, word by word, with messages for faults.
class Words {
public:
    // Keeps a reference, so the line must outlive this object. `first` is 1 after a directive and
    // 2 after a waveform.
    Words(const Line& line, std::size_t first) : line_(line), next_(first) {}

    bool AtEnd() const { return next_ >= line_.words.size(); }
    // The index is not checked, so callers make sure that AtEnd() is false.
    const std::string& Take() { return line_.words[next_++]; }
    // Meant for optional words such as "->": a word that does not match stays in place and is read
    // as the next key.
    bool TakeIf(const char* word) {
        if (AtEnd() || line_.words[next_] != word) return false;
        ++next_;
        return true;
    }

    // A number for `key` in `range`; on a fault sets `error`.
    bool Number(const std::string& key, const Range& range, double& out, std::string& error) {
        // A missing word, an unreadable one and one out of range each get their own message. `out`
        // changes only when all three tests pass.
        if (AtEnd()) {
            error = Quoted(key) + " needs a value";
            return false;
        }
        const std::string& word = Take();
        double v = 0.0;
        if (!ParseNumber(word, v)) {
            error = Quoted(key) + " needs a number, not " + Quoted(word);
            return false;
        }
        if (!range.Holds(v)) {
            error = Quoted(key) + " must be " + range.Describe() + ", not " + word;
            return false;
        }
        out = v;
        return true;
    }

    // A whole number for `key` from lo to hi.
    bool Whole(const std::string& key, int lo, int hi, int& out, std::string& error) {
        double v = 0.0;
        // The range test also makes the cast below fit an int. "4.0" passes as a whole number, 4.5
        // does not.
        if (!Number(key, {static_cast<double>(lo), static_cast<double>(hi)}, v, error)) return false;
        if (v != std::floor(v)) {
            error = Quoted(key) + " must be a whole number, not " + Text(v);
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }

    // A frequency for `key`: Hz or a note name.
    bool Pitch(const std::string& key, double& out, std::string& error) {
        if (AtEnd()) {
            error = Quoted(key) + " needs a value";
            return false;
        }
        const std::string& word = Take();
        // Notes start with a letter from A to G and readable numbers never do, so trying notes
        // first takes no number away.
        if (const auto note = SynthParser::NoteFrequency(word)) {
            out = *note;
            return true;
        }
        double v = 0.0;
        if (!ParseNumber(word, v) || !kHertz.Holds(v)) {
            error = Quoted(key) + " needs Hz above 0 or a note name (A4, C#5), not " + Quoted(word);
            return false;
        }
        out = v;
        return true;
    }

    // Nothing may follow a directive's values.
    bool End(const std::string& directive, std::string& error) const {
        // Leftover words are a fault, so "tempo 120 bars 8" on one line is reported at "bars" and
        // the bars setting is not silently lost.
        if (AtEnd()) return true;
        error = Quoted(directive) + " takes no more than its value; " + Quoted(line_.words[next_]) + " is extra";
        return false;
    }

private:
    const Line& line_;
    std::size_t next_;
};

// Selects the keys ReadVoice accepts: an effect's voice has "length" and "at", an instrument has
// "gate", because its start and length are set by each note.
enum class VoiceUse { Effect, Instrument };

std::optional<Synth::Wave> WaveNamed(const std::string& name) {
    if (name == "sine") return Synth::Wave::Sine;
    if (name == "square") return Synth::Wave::Square;
    if (name == "triangle") return Synth::Wave::Triangle;
    if (name == "saw") return Synth::Wave::Saw;
    if (name == "noise") return Synth::Wave::Noise;
    return std::nullopt;
}

// Reads a voice or instrument line: the waveform, then its keys. `gate` is only read for
// an instrument.
bool ReadVoice(const Line& line, VoiceUse use, Synth::Voice& v, double& gate, std::string& error) {
    const std::string& directive = line.words[0];
    if (line.words.size() < 2) {
        error = Quoted(directive) + " needs a waveform: sine, square, triangle, saw or noise";
        return false;
    }
    const auto wave = WaveNamed(line.words[1]);
    if (!wave) {
        error = "unknown waveform " + Quoted(line.words[1]) + " (sine, square, triangle, saw or noise)";
        return false;
    }
    v.wave = *wave;
    // Replaces the default of 440 Hz, so noise takes a new value at every sample unless a "freq"
    // key follows.
    if (v.wave == Synth::Wave::Noise) v.freqFrom = v.freqTo = 0.0;

    Words words(line, 2);
    // Refuses repeated keys and, after the loop, tells a value that was written from a default.
    std::set<std::string> seen;
    while (!words.AtEnd()) {
        const std::string key = words.Take();
        if (!seen.insert(key).second) {
            error = Quoted(key) + " is given twice";
            return false;
        }
        bool ok = true;
        if (key == "length" && use == VoiceUse::Effect) {
            ok = words.Number(key, kLength, v.length, error);
        } else if (key == "at" && use == VoiceUse::Effect) {
            ok = words.Number(key, kSeconds, v.start, error);
        } else if (key == "gate" && use == VoiceUse::Instrument) {
            ok = words.Number(key, {0.0, 1.0, true}, gate, error);
        } else if (key == "volume") {
            ok = words.Number(key, kVoiceLevel, v.volume, error);
        } else if (key == "freq") {
            ok = words.Pitch(key, v.freqFrom, error);
            // One pitch holds for the whole voice. Without this a tone with "freq 220" would slide
            // up to the default end of 440 Hz.
            v.freqTo = v.freqFrom;
            if (ok && words.TakeIf("->")) ok = words.Pitch(key, v.freqTo, error);
        } else if (key == "slide") {
            const std::string how = words.AtEnd() ? "" : words.Take();
            if (how == "exp") {
                v.slide = Synth::Slide::Exponential;
            } else if (how == "linear") {
                v.slide = Synth::Slide::Linear;
            } else {
                error = "'slide' is exp or linear, not " + Quoted(how);
                ok = false;
            }
        } else if (key == "duty") {
            ok = words.Number(key, {0.0, 1.0, true}, v.duty, error);
            // kept apart from the range, which includes its top: a square that is high for its
            // whole period would be a constant level.
            if (ok && v.duty >= 1.0) {
                error = "'duty' must be below 1";
                ok = false;
            }
        } else if (key == "attack") {
            ok = words.Number(key, kSeconds, v.attack, error);
        } else if (key == "decay") {
            ok = words.Number(key, kSeconds, v.decay, error);
        } else if (key == "sustain") {
            ok = words.Number(key, kLevel, v.sustain, error);
        } else if (key == "release") {
            ok = words.Number(key, kSeconds, v.release, error);
        } else if (key == "vibrato") {
            // One key takes two numbers: "vibrato 6 0.5" swings six times a second by half a
            // semitone either way. The depth is not read when the rate fails, so the first message
            // stands.
            ok = words.Number("vibrato rate", {0.0, 100.0, true}, v.vibratoRate, error) &&
                 words.Number("vibrato depth", {0.0, 12.0}, v.vibratoDepth, error);
        } else if (key == "lowpass") {
            ok = words.Number(key, kHertz, v.lowpassFrom, error);
            // A single cutoff stays fixed as well, while "lowpass 4000 -> 500" closes over the
            // length of the voice.
            v.lowpassTo = v.lowpassFrom;
            if (ok && words.TakeIf("->")) ok = words.Number(key, kHertz, v.lowpassTo, error);
        } else if (key == "highpass") {
            ok = words.Number(key, kHertz, v.highpass, error);
        } else if (key == "seed") {
            double seed = 0.0;
            // The upper bound is the largest 32-bit value, so the cast fits; a fraction is cut
            // off.
            ok = words.Number(key, {0.0, 4294967295.0}, seed, error);
            v.seed = static_cast<std::uint32_t>(seed);
        } else {
            error = "unknown key " + Quoted(key) + (use == VoiceUse::Effect ? " for a voice" : " for an instrument");
            ok = false;
        }
        if (!ok) return false;
    }
    // A key that the waveform would not use is refused, so that a setting without effect does not
    // go unnoticed.
    if (seen.count("duty") && v.wave != Synth::Wave::Square) {
        error = "'duty' is only for square voices";
        return false;
    }
    if (seen.count("seed") && v.wave != Synth::Wave::Noise) {
        error = "'seed' is only for noise voices";
        return false;
    }
    // A decay written alone falls to silence; at the default sustain of 1 it would have nowhere to
    // fall.
    if (seen.count("decay") && !seen.count("sustain")) v.sustain = 0.0;
    // The default length is 0, with which the voice would add nothing to the mix.
    if (use == VoiceUse::Effect && !seen.count("length")) {
        error = "a voice needs a length";
        return false;
    }
    return true;
}

// The highest pitch a voice may ask for at this rate.
double HighestPitch(const Synth::Voice& v, int rate) {
    // A periodic wave needs two samples per period, so it ends at 24000 Hz for a rate of 48000.
    // Noise can take one new value per sample, so it may use the whole rate.
    return v.wave == Synth::Wave::Noise ? rate : rate / 2.0;
}

// Puts the line number in by itself, because it is called after the loop over the lines, outside
// the reach of `fail`. A frequency of 0, as hits have, fits at any rate.
bool PitchFits(double freq, const Synth::Voice& v, int rate, int lineNo, std::string& error) {
    if (freq <= HighestPitch(v, rate)) return true;
    error = "line " + std::to_string(lineNo) + ": " + Text(freq) + " Hz is too high for the rate of " +
            std::to_string(rate) + " (at most " + Text(HighestPitch(v, rate)) + ")";
    return false;
}

// Reads a setting shared by both formats (rate, volume) and sets `known`; false on a fault.
bool ReadSetting(const Line& line, int& rate, double& volume, std::string& error, bool& known) {
    const std::string& word = line.words[0];
    Words words(line, 1);
    // Set before the values are read and taken back at the end for other words. A true result with
    // `known` false means that the caller must try its other directives. Messages carry no line
    // number here; the caller adds it.
    known = true;
    // A setting given again is no fault: the last one counts.
    if (word == "rate") return words.Whole(word, 8000, 96000, rate, error) && words.End(word, error);
    if (word == "volume") return words.Number(word, kLevel, volume, error) && words.End(word, error);
    known = false;
    return true;
}

// Reads an effect's own directives (variants, duck) into `sound` and sets `known`; false on a fault.
bool ReadEffectSetting(const Line& line, Synth::Sound& sound, std::string& error, bool& known) {
    const std::string& word = line.words[0];
    Words words(line, 1);
    known = true;
    if (word == "duck") return words.Number(word, {0.0, 24.0}, sound.duck, error) && words.End(word, error);
    if (word != "variants") {
        known = false;
        return true;
    }
    // The count must come first, then the keys in any order: "variants 4 pitch 1 level 2" asks for
    // four takes within 1 semitone and 2 dB either way. The loop uses up all words, so no call of
    // End is needed.
    if (!words.Whole(word, 1, 8, sound.variants, error)) return false;
    while (!words.AtEnd()) {
        const std::string key = words.Take();
        bool ok = false;
        if (key == "pitch") {
            ok = words.Number(key, {0.0, 12.0}, sound.variantPitch, error);
        } else if (key == "level") {
            ok = words.Number(key, {0.0, 12.0}, sound.variantLevel, error);
        } else {
            error = "unknown key " + Quoted(key) + " of 'variants' (pitch, level)";
        }
        if (!ok) return false;
    }
    return true;
}

// The length in beats of a written note length: 1, 2, 4, 8, 16 or 32, a dot adding half.
std::optional<double> NoteBeats(std::string_view word) {
    const bool dotted = !word.empty() && word.back() == '.';
    if (dotted) word.remove_suffix(1);
    static constexpr std::string_view kLengths[] = {"1", "2", "4", "8", "16", "32"};
    for (std::size_t i = 0; i < std::size(kLengths); ++i) {
        // A beat is a quarter note, whatever the "beats" setting says: "4" is at index 2 and gives
        // 4 / 4 = 1 beat, "8." gives 4 / 8 × 1.5 = 0.75.
        if (word == kLengths[i]) return 4.0 / (1 << i) * (dotted ? 1.5 : 1.0);
    }
    return std::nullopt;
}

// A note or rest as written in a track or a phrase: its length, its pitch (0 = a hit) and its line.
struct Written {
    // There is no start time, since a phrase may be played in several places; ParseMusic works the
    // starts out later. The line stays that of the `notes` line, so a pitch fault inside a phrase
    // is reported where it was written.
    double beats = 0.0;
    double freq = 0.0;
    // Needs its own flag, as a frequency of 0 already stands for a hit.
    bool rest = false;
    int line = 0;
};

// A named run of notes that tracks (and later phrases) play.
struct Phrase {
    // Used in the message when the same name is written a second time.
    int line = 0;
    std::vector<Written> written;
};

// Beats in the longest loop there can be (64 bars of 16): no track or phrase may pass it.
constexpr double kMostBeats = 64.0 * 16.0;

// Rests count as well. Note lengths are multiples of 1/16 beat, which doubles add without
// rounding.
double BeatsOf(const std::vector<Written>& written) {
    double beats = 0.0;
    for (const Written& w : written) beats += w.beats;
    return beats;
}

// Adds the pairs of pitch and length of a `notes` line to `into`; false with `error` on a fault.
bool ReadNotes(const Line& line, std::vector<Written>& into, std::string& error) {
    // The directive and whole pairs make an odd number of words. A bare "notes" line has one word,
    // passes and adds nothing.
    if (line.words.size() % 2 == 0) {
        error = "notes come in pairs of pitch and length; " + Quoted(line.words.back()) + " has no length";
        return false;
    }
    for (std::size_t i = 1; i + 1 < line.words.size(); i += 2) {
        const std::string& pitch = line.words[i];
        const std::string& length = line.words[i + 1];
        const auto beats = NoteBeats(length);
        if (!beats) {
            error = Quoted(length) + " after " + Quoted(pitch) +
                    " is not a note length (1, 2, 4, 8, 16, 32, with an optional dot)";
            return false;
        }
        // Rests and hits both keep a frequency of 0; only other words have to be note names.
        Written w{*beats, 0.0, pitch == "r", line.number};
        if (pitch != "r" && pitch != "x") {
            const auto f = SynthParser::NoteFrequency(pitch);
            if (!f) {
                error = Quoted(pitch) + " is not a note (C4, F#3, Bb5), 'r' or 'x'";
                return false;
            }
            w.freq = *f;
        }
        into.push_back(w);
    }
    return true;
}

// Adds a `play NAME [TIMES]` line's phrase to `into` (the track's or phrase `current`'s notes).
bool PlayPhrase(const Line& line, const std::map<std::string, Phrase>& phrases, const std::string& current,
                std::vector<Written>& into, std::string& error) {
    if (line.words.size() < 2) {
        error = "'play' needs the name of a phrase";
        return false;
    }
    const std::string& name = line.words[1];
    // A phrase cannot be opened again once another phrase or track has begun, so one found here is
    // complete unless it is the current one.
    const auto it = phrases.find(name);
    if (it == phrases.end()) {
        error = "no phrase " + Quoted(name) + " is written before this line";
        return false;
    }
    // `into` would be the very vector copied from, and inserting a vector's own range into itself
    // invalidates the iterators in use.
    if (name == current) {
        error = "phrase " + Quoted(name) + " cannot play itself";
        return false;
    }
    int times = 1;
    Words words(line, 2);
    if (!words.AtEnd() && !words.Whole("play", 1, 64, times, error)) return false;
    if (!words.End("play", error)) return false;
    const std::vector<Written>& notes = it->second.written;
    // Tested before anything is copied, because phrases that play phrases multiply: four levels of
    // 64 times would make 64^4 = 16777216 copies of a note. As the shortest note lasts 0.125
    // beats, the list holds at most 8192 entries after this.
    if (BeatsOf(into) + times * BeatsOf(notes) > kMostBeats) {
        error = "playing " + Quoted(name) + " makes more than " + Text(kMostBeats) + " beats, longer than any loop";
        return false;
    }
    for (int n = 0; n < times; ++n) into.insert(into.end(), notes.begin(), notes.end());
    return true;
}
}  // namespace

std::optional<double> SynthParser::NoteFrequency(std::string_view name) {
    // The index is the letter's distance from A, but an octave starts at C, so A and B come first
    // with the highest values.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        // An accidental may cross into the next octave: B#3 is 48 + 12 = 60, the same as C4, and
        // Cb4 is 60 - 1 = 59, the same as B3.
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The length is compared first: for "C#" the index is already past the end, and the test stops
    // before reading there. One digit must be left, so octaves run from 0 to 9 and "C10" is
    // refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    // C4 is (4 + 1) × 12 + 0 = 60 and A4 is 69, the reference of 440 Hz. Nine semitones below it,
    // C4 comes to about 261.63 Hz.
    const int midi = (name[i] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// `error` is written only on a fault and not cleared on success, so a caller that tests the text
// itself has to pass it in empty.
std::optional<Synth::Sound> SynthParser::ParseSound(std::string_view text, std::string& error) {
    Synth::Sound sound;
    std::vector<int> voiceLines;
    for (const Line& line : SplitLines(text)) {
        // Returns nullopt, so that one `return fail(why)` both adds the line number and ends the
        // parse.
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line.number) + ": " + why;
            return std::nullopt;
        };
        std::string why;
        bool known = false;
        if (!ReadSetting(line, sound.rate, sound.volume, why, known)) return fail(why);
        if (known) continue;
        if (!ReadEffectSetting(line, sound, why, known)) return fail(why);
        if (known) continue;
        if (line.words[0] != "voice") {
            return fail("unknown directive " + Quoted(line.words[0]) + " (rate, volume, variants, duck, voice)");
        }
        Synth::Voice v;
        // Voices get seeds 1, 2, 3 and so on, so two noise voices without a "seed" key do not
        // double the same noise. It is set before ReadVoice, which lets the key replace it.
        v.seed = static_cast<std::uint32_t>(sound.voices.size() + 1);
        double gate = 0.0;
        if (!ReadVoice(line, VoiceUse::Effect, v, gate, why)) return fail(why);
        sound.voices.push_back(v);
        // Holds the line of the voice at the same index, for the pitch messages after the loop.
        voiceLines.push_back(line.number);
    }
    if (sound.voices.empty()) {
        error = "no voice lines";
        return std::nullopt;
    }
    double voiceSeconds = 0.0;
    for (const Synth::Voice& v : sound.voices) voiceSeconds += v.length;
    voiceSeconds *= sound.variants;  // every take is rendered
    // Two voices of 50 s in 8 takes count as 800 s and are refused, though one take alone would
    // pass.
    if (voiceSeconds > kMaxVoiceSeconds) {
        error = "the voices last " + Text(voiceSeconds) + " s together, more than " + Text(kMaxVoiceSeconds) + " s";
        return std::nullopt;
    }
    // Waits for the last line, since a "rate" line may stand below the voices it limits.
    for (std::size_t i = 0; i < sound.voices.size(); ++i) {
        const Synth::Voice& v = sound.voices[i];
        if (!PitchFits(v.freqFrom, v, sound.rate, voiceLines[i], error) ||
            !PitchFits(v.freqTo, v, sound.rate, voiceLines[i], error)) {
            return std::nullopt;
        }
    }
    return sound;
}

// Works in three passes: the lines are read into tracks and phrases, the written notes are placed
// on beats, and each track is checked against the loop. As in ParseSound, `error` is left alone on
// success.
std::optional<Synth::Music> SynthParser::ParseMusic(std::string_view text, std::string& error) {
    Synth::Music music;
    bool hasTempo = false;
    // Entry i belongs to music.tracks[i]. It holds what the layout and the messages need and the
    // rendered music does not.
    struct TrackLines {
        int track = 0;
        // 0 until the track has an "instrument" line.
        int instrument = 0;
        std::vector<Written> written;  // its notes and rests, from its own lines and the phrases it plays
    };
    std::vector<TrackLines> lines;
    std::map<std::string, Phrase> phrases;
    std::string phrase;  // the phrase being written, or empty inside a track (or before either)
    for (const Line& line : SplitLines(text)) {
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line.number) + ": " + why;
            return std::nullopt;
        };
        const std::string& word = line.words[0];
        std::string why;
        bool known = false;
        if (!ReadSetting(line, music.rate, music.volume, why, known)) return fail(why);
        if (known) continue;
        Words words(line, 1);
        if (word == "tempo") {
            if (!words.Number(word, {20.0, 400.0}, music.tempo, why) || !words.End(word, why)) return fail(why);
            // The tempo has to be written even though Music has a default for it; bars and beats
            // may be left at their 4.
            hasTempo = true;
        } else if (word == "bars") {
            if (!words.Whole(word, 1, 64, music.bars, why) || !words.End(word, why)) return fail(why);
        } else if (word == "beats") {
            if (!words.Whole(word, 1, 16, music.beatsPerBar, why) || !words.End(word, why)) return fail(why);
        } else if (word == "track") {
            if (line.words.size() != 2) return fail("'track' needs one name");
            Synth::Track track;
            track.name = line.words[1];
            // 1000 for the first track and 2000 for the second, so their noise differs.
            track.instrument.seed = static_cast<std::uint32_t>(music.tracks.size() + 1) * 1000u;
            music.tracks.push_back(track);
            // Added together with the track, which keeps both lists at the same index.
            lines.push_back({line.number, 0, {}});
            // Closes an open phrase, so that the notes that follow go to this track.
            phrase.clear();
        } else if (word == "phrase") {
            if (line.words.size() != 2) return fail("'phrase' needs one name");
            const std::string& name = line.words[1];
            // Without this test the new notes would be added to the old phrase, and tracks above
            // and below would play different versions of it.
            if (const auto it = phrases.find(name); it != phrases.end()) {
                return fail("phrase " + Quoted(name) + " is already written (line " + std::to_string(it->second.line) +
                            ")");
            }
            phrases[name].line = line.number;
            // Notes now go to the phrase. A "track" line starts a new track each time, so the one
            // before the phrase cannot be taken up again.
            phrase = name;
        } else if (word == "instrument") {
            if (!phrase.empty()) return fail("'instrument' belongs to a track, not to phrase " + Quoted(phrase));
            if (music.tracks.empty()) return fail("'instrument' belongs to a track: put a 'track' line first");
            if (lines.back().instrument != 0) {
                return fail("track " + Quoted(music.tracks.back().name) + " already has an instrument (line " +
                            std::to_string(lines.back().instrument) + ")");
            }
            Synth::Track& track = music.tracks.back();
            // Carried over the reset, so an instrument without a "seed" key keeps the seed of its
            // track.
            const std::uint32_t seed = track.instrument.seed;
            track.instrument = Synth::Voice();
            track.instrument.seed = seed;
            if (!ReadVoice(line, VoiceUse::Instrument, track.instrument, track.gate, why)) return fail(why);
            lines.back().instrument = line.number;
        } else if (word == "notes" || word == "play") {
            if (phrase.empty() && music.tracks.empty()) {
                return fail(Quoted(word) + (word == "notes" ? " belong" : " belongs") +
                            " to a track or a phrase: put a 'track' or 'phrase' line first");
            }
            // Elements of a std::map stay in place and PlayPhrase only looks phrases up, so this
            // reference holds while another phrase is copied into it.
            std::vector<Written>& into = phrase.empty() ? lines.back().written : phrases[phrase].written;
            const bool read = word == "notes" ? ReadNotes(line, into, why) : PlayPhrase(line, phrases, phrase, into, why);
            if (!read) return fail(why);
        } else {
            return fail("unknown directive " + Quoted(word) +
                        " (tempo, bars, beats, rate, volume, track, instrument, notes, phrase, play)");
        }
    }
    // Starts come from a running sum: "C4 4 r 8 E4 8" puts C4 at beat 0 and E4 at 1.5 and makes
    // the track 2 beats long. A rest moves the position without leaving a note.
    for (std::size_t t = 0; t < music.tracks.size(); ++t) {
        for (const Written& w : lines[t].written) {
            Synth::Track& track = music.tracks[t];
            if (!w.rest) track.notes.push_back({track.beats, w.beats, w.freq});
            track.beats += w.beats;
        }
    }
    if (!hasTempo) {
        error = "no tempo line";
        return std::nullopt;
    }
    if (music.tracks.empty()) {
        error = "no tracks";
        return std::nullopt;
    }
    // 4 bars of 4 beats are 16 beats, 8 s at tempo 120. The largest loop, 64 bars of 16, would
    // take 512 s at that tempo and is refused.
    const double loopBeats = static_cast<double>(music.bars) * music.beatsPerBar;
    const double secondsPerBeat = 60.0 / music.tempo;
    if (loopBeats * secondsPerBeat > kMaxSoundSeconds) {
        error = "the loop lasts " + Text(loopBeats * secondsPerBeat) + " s, more than " + Text(kMaxSoundSeconds) + " s";
        return std::nullopt;
    }
    double noteSeconds = 0.0;  // what Synth::Render sounds: every note of every repeat, its release included
    for (std::size_t t = 0; t < music.tracks.size(); ++t) {
        const Synth::Track& track = music.tracks[t];
        const TrackLines& at = lines[t];
        const std::string where = "line " + std::to_string(at.track) + ": track " + Quoted(track.name);
        // Has to come before the division by track.beats, which is 0 here; a single note or rest
        // makes it positive. A track that plays only an empty phrase ends here too.
        if (at.written.empty()) {
            error = where + " has no notes";
            return std::nullopt;
        }
        if (track.beats > loopBeats + 1e-9) {
            error = where + " lasts " + Text(track.beats) + " beats, longer than the loop of " + Text(loopBeats);
            return std::nullopt;
        }
        const double repeats = loopBeats / track.beats;
        // 4 beats fit a loop of 16 four times. 3 beats give 5.33, which Schedule would round to 5,
        // leaving the last beat empty.
        if (std::fabs(repeats - std::round(repeats)) > 1e-9) {
            error = where + " lasts " + Text(track.beats) + " beats, which does not divide the loop of " +
                    Text(loopBeats);
            return std::nullopt;
        }
        const Synth::Voice& v = track.instrument;
        // A track without an instrument plays the default voice, so its own line is named instead.
        const int instrumentLine = at.instrument != 0 ? at.instrument : at.track;
        if (!PitchFits(v.freqFrom, v, music.rate, instrumentLine, error) ||
            !PitchFits(v.freqTo, v, music.rate, instrumentLine, error)) {
            return std::nullopt;
        }
        // The same ratio as in Synth::Schedule: "freq 440 -> 220" gives 0.5, so a C5 ends on C4.
        // Both ends are tested, because a rising slide can pass the limit from a note that fits.
        const double slide = v.freqFrom > 0.0 ? v.freqTo / v.freqFrom : 1.0;
        for (const Written& w : at.written) {
            if (w.rest) continue;
            if (!PitchFits(w.freq, v, music.rate, w.line, error) ||
                !PitchFits(w.freq * slide, v, music.rate, w.line, error)) {
                return std::nullopt;
            }
            // Must follow the voice length that Schedule sets: a quarter at tempo 120 with gate
            // 0.9 and no release lasts 0.45 + 0.002 = 0.452 s, and four repeats count 1.808 s.
            noteSeconds += std::round(repeats) * (w.beats * track.gate * secondsPerBeat +
                                                  std::max(v.release, Synth::kMinEdge));
        }
    }
    if (noteSeconds > kMaxVoiceSeconds) {
        error = "the notes last " + Text(noteSeconds) + " s together, more than " + Text(kMaxVoiceSeconds) + " s";
        return std::nullopt;
    }
    return music;
}
