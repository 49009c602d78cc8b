#pragma once
// Reads the two text formats of sounds: effects (.sfx, mixed voices) and music (.music, a
// loop of note tracks), into descriptions for Synth. Both are line based: a "#" at the start
// of a word starts a comment (the sharp in "G#5" does not), blank lines are skipped, words
// are separated by spaces, and a line starts with a directive. Times are seconds, frequencies Hz, volumes 0..1.
//
// Effects (.sfx):
//
//   # the landing: a soft thud
//   rate 48000                    samples per second when rendered alone, 8000..96000
//                                 (default 48000; the game renders at its device's rate)
//   volume 1                      scales the whole mix (default 1)
//   variants 4 pitch 0.5 level 1  takes baked for an effect that repeats (1..8, default 1),
//                                 their pitches spread over ±0.5 semitones and levels over
//                                 ±1 dB (0..12 each, default 0)
//   duck 6                        dB the music goes down while the effect sounds (0..24)
//   voice sine freq 130 -> 45 length 0.18 volume 0.7 decay 0.16
//   voice noise length 0.08 volume 0.4 decay 0.07 lowpass 900 -> 300 at 0.005
//
// Each `voice` line adds one voice, its waveform first: sine, square, triangle, saw or
// noise; then keys with their values, in any order, each at most once:
//
//   length S        how long the voice sounds, release included (required)
//   at S            when it starts, from the start of the effect (default 0)
//   volume V        level at the top of the envelope, 0..4 (default 0.5); above 1 makes up
//                   for what a filter takes away
//   freq F          pitch in Hz or as a note name (A4, C#5, Eb3); default 440
//   freq F -> G     a slide from F to G over the voice's length
//   slide exp|linear  how the slide moves: even steps in pitch (default) or in Hz
//   duty D          square only: share of each period spent high, above 0 and below 1
//   attack S        rise from silence to the top (never shorter than 2 ms)
//   decay S         fall from the top to the sustain level (a curve, fast at first)
//   sustain V       level held after the decay: default 0 when a decay is given, else 1
//   release S       fade to silence at the end (never shorter than 2 ms)
//   vibrato R D     pitch wobble at R Hz, D semitones either way
//   lowpass F [-> G]  smooths off what lies above F Hz (sweeping to G), 12 dB per octave
//   highpass F      thins out what lies below F Hz, 6 dB per octave
//   seed N          noise only: the generator's seed (default: the voice's number)
//
// For noise, `freq` is how often the noise takes a new value: without it every sample is
// new (a hiss); low values give a gritty crunch. The effect lasts until its latest voice
// ends. So that no voice clicks, every envelope starts and ends at silence.
//
// Music (.music):
//
//   tempo 120                     beats per minute, 20..400 (required)
//   bars 8                        length of the loop in bars, 1..64 (default 4)
//   beats 4                       beats per bar, 1..16 (default 4)
//   rate 48000                    as above
//   volume 1                      as above
//   track lead                    starts a track, named for the messages
//   instrument square duty 0.25 volume 0.2 attack 0.005 decay 0.15 sustain 0.6 release 0.06 gate 0.85
//   notes E5 8 A5 8 C6 4 r 2      pairs of pitch and length; more notes lines go on
//
// An instrument line takes the voice keys above except `at` and `length`, plus `gate G`:
// the share (above 0, at most 1) of a note's written length that it is held before its
// release rings out (default 0.9). Its `freq` is the pitch of hits; a `freq F -> G` slide
// is applied to every note as the same interval. In `notes`, a pitch is a note name, `r`
// for a rest or `x` for a hit at the instrument's own pitch; a length is 1 (a whole note,
// four beats), 2, 4 (one beat), 8, 16 or 32, and a dot after it adds half (`4.`). A track
// shorter than the loop repeats, so its length must divide the loop; a longer one is an
// error. The loop is exactly its bars long, and tails that ring past its end sound at its
// start, so it repeats without a seam.
//
// A run of notes that comes back can be written once as a phrase and played by name:
//
//   phrase theme                  starts a phrase (before the tracks that play it)
//   notes E5 8 A5 8 C6 4 r 2      its notes, as in a track
//   play hook 2                   a phrase may play a phrase written before it
//   track lead
//   play theme 2                  the phrase's notes, twice (once without the number)
//   notes G5 2 E5 2               a track mixes its own notes and phrases freely
//
// A phrase has no instrument: it sounds with the track that plays it. A `track` or `phrase`
// line ends the phrase before it. No play may take a track or phrase past 1024 beats (the
// longest loop), so that a few lines cannot spell out millions of notes.
//
// So that no sound takes long to render, a music loop lasts at most 300 s, and the voices of
// an effect (the notes of a loop, every repeat and release counted) last at most 600 s
// together.
//
// A fault gives no result and an error "line N: reason" (the whole-file faults name no
// line).

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/Synth.h"

class SynthParser {
public:
    // An effect, or nothing with `error` set.
    static std::optional<Synth::Sound> ParseSound(std::string_view text, std::string& error);
    // A piece of music, or nothing with `error` set.
    static std::optional<Synth::Music> ParseMusic(std::string_view text, std::string& error);
    // The frequency of a note name (A4 = 440 Hz; C#5, Eb3; octaves 0..9), or nothing.
    static std::optional<double> NoteFrequency(std::string_view name);
};
