/*
 * Turns a sound's name into 16-bit samples by computing them. Render looks the name up in Makers
 * and runs its maker, which mixes into a float buffer through AddNote, AddGlide or its own loop
 * and hands it to Finish for levelling and conversion. Songs go through AddSong, whose notes wrap
 * round the buffer's end so that the result loops; effects are cut at the end instead. Noise
 * starts from the same seed in each clip that uses it, so a listed name gives the same samples for
 * the same rate.
 */
#include "platform/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// MIDI 69 is 440 Hz and 12 steps double it, so 81 gives 880.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// "C5", "F#4", "Bb3" -> MIDI number; -1 for a rest ("-").
int NoteNumber(const std::string& name) {
    if (name.empty() || name == "-") return -1;
    // Semitones above C, since octave numbers change at C and not at A.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int n = steps[letter - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') { ++n; ++i; }
    else if (i < name.size() && name[i] == 'b') { --n; ++i; }
    const int octave = i < name.size() ? std::atoi(name.c_str() + i) : 4;
    // F#4 is 5 * 12 + 5 + 1 = 66 and Bb3 is 4 * 12 + 11 - 1 = 58. A name without digits was given
    // octave 4 above.
    return (octave + 1) * 12 + n;
}

// Cheap deterministic noise.
struct Noise {
    // The seed must not be zero: the shifts and xors below would then yield zero for ever.
    std::uint32_t state = 0x12345678u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

// Bass, Pad and Lead hold for the note's length and then release. Pluck and Bell ring by their own
// decay instead, and Kick and Hat are drums that ignore the pitch too.
enum class Voice { Pluck, Bell, Bass, Pad, Kick, Hat, Lead };

struct Note {
    double start;  // seconds
    double length; // seconds
    double midi;
    double gain;
    Voice voice;
};

// A sine from a table: the synth runs at start-up, so it must be cheap.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    }
    // `cycles` is the phase in turns.
    float operator()(double cycles) const {
        // Only the fraction of a turn counts: 1.25 cycles gives x = 1024, a quarter of the table,
        // where the sine is 1.
        const double x = (cycles - std::floor(cycles)) * kSize;
        const int i = static_cast<int>(x);
        const float frac = static_cast<float>(x - i);
        return table[i] + (table[i + 1] - table[i]) * frac;
    }

private:
    static constexpr int kSize = 4096;
    // The extra entry closes the turn, so that i + 1 exists when i is 4095.
    float table[kSize + 1];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// exp(-rate * t) stepped one sample at a time.
struct Decay {
    double value = 1;
    double factor = 1;
    // One multiplication a sample replaces an exp call: after sampleRate steps the value is
    // exp(-perSecond).
    Decay(double perSecond, int sampleRate) : factor(std::exp(-perSecond / sampleRate)) {}
    // Returns 1 on the first call and steps on each call, so a voice must take it just once per
    // sample.
    double Next() {
        const double v = value;
        value *= factor;
        return v;
    }
};

// Adds one note into the buffer. With `wrap`, a tail that runs past the end continues
// at the start, so a loop joins without a click.
void AddNote(std::vector<float>& out, int rate, const Note& n, bool wrap, Noise& noise) {
    const SineTable& sine = Sine();
    const double f = n.midi > 0 ? MidiToHz(n.midi) : 0;
    // release is the fade after a held note; tail is the least time a struck voice rings.
    double release = 0.08;
    double tail = 0;
    switch (n.voice) {
    case Voice::Pluck: tail = 0.9; break;
    case Voice::Bell: tail = 1.6; break;
    case Voice::Bass: release = 0.07; break;
    case Voice::Pad: release = 0.35; break;
    case Voice::Kick: tail = 0.3; break;
    case Voice::Hat: tail = 0.06; break;
    case Voice::Lead: release = 0.12; break;
    }
    // Tails end where the decay is below 2 percent: a bell at exp(-2.6 * 1.6), about 0.016, a kick
    // at exp(-14 * 0.3), about 0.015. Slowing a decay calls for a longer tail, or the note stops
    // with a step. A 0.25 s pluck thus lasts 0.9 s, while a 0.5 s bass lasts 0.57 s.
    const double total = std::max(n.length + release, tail);
    const int count = static_cast<int>(total * rate);
    const int first = static_cast<int>(n.start * rate);
    const int size = static_cast<int>(out.size());
    const double dt = 1.0 / rate;
    double lp = 0;
    double kickPhase = 0;
    Decay slow(n.voice == Voice::Bell ? 2.6 : 4.5, rate), fast(18, rate), mid(3, rate), quick(6, rate);
    Decay kickPitch(30, rate), kickAmp(14, rate), hat(70, rate), leadBody(5, rate), bassBody(6, rate);
    for (int i = 0; i < count; ++i) {
        const double t = i * dt;
        const double c = f * t;  // turns of the fundamental
        // Full while the note is held, then a straight line to 0: a 0.5 s bass is at half level
        // 0.035 s after its end.
        const double gate = t < n.length ? 1.0 : std::max(0.0, 1.0 - (t - n.length) / release);
        double s = 0;
        switch (n.voice) {
        case Voice::Pluck: {
            // Soft mallet over water: a fundamental, a quick bright overtone, slow decay.
            const double env = std::min(1.0, t / 0.004) * slow.Next();
            s = env * (sine(c) + 0.25 * fast.Next() * sine(4 * c) + 0.1 * sine(2 * c));
            break;
        }
        case Voice::Bell: {
            const double env = std::min(1.0, t / 0.002) * slow.Next();
            // The partials at 2.76 and 5.4 are not whole multiples of the fundamental, which gives
            // the metallic ring; the higher one dies sooner.
            s = env * (sine(c) + 0.45 * mid.Next() * sine(2.76 * c) + 0.22 * quick.Next() * sine(5.4 * c));
            break;
        }
        case Voice::Bass: {
            const double env = std::min(1.0, t / 0.01) * gate * (0.75 + 0.25 * bassBody.Next());
            s = env * (sine(c) + 0.28 * sine(2 * c) + 0.1 * sine(3 * c));
            break;
        }
        case Voice::Pad: {
            const double env = std::min(1.0, t / 0.25) * gate;
            // The second sine, 0.4 percent sharp, drifts against the first and makes a slow beat,
            // about 0.9 Hz at 220 Hz. Dividing by 2.3, the sum of the weights, keeps s within the
            // envelope.
            s = env * (sine(c) + sine(1.004 * c) + 0.3 * sine(2 * c)) / 2.3;
            break;
        }
        case Voice::Lead: {
            // Vibrato as a phase wobble that fades in.
            const double wobble = 0.006 * f / (kTwoPi * 5.5) * std::min(1.0, t / 0.3) * -std::cos(kTwoPi * 5.5 * t);
            const double env = std::min(1.0, t / 0.02) * gate * (0.7 + 0.3 * leadBody.Next());
            s = env * (sine(c + wobble) + 0.2 * sine(2 * (c + wobble)));
            break;
        }
        case Voice::Kick: {
            // The pitch falls from 135 Hz towards 45, so the phase is summed step by step;
            // frequency times t would misplace it once the frequency changes.
            kickPhase += (45 + 90 * kickPitch.Next()) * dt;
            s = kickAmp.Next() * sine(kickPhase);
            break;
        }
        case Voice::Hat: {
            const double white = noise.Next();
            // lp follows the slow part of the noise, and subtracting it leaves the hiss.
            lp += (white - lp) * 0.35;
            s = (white - lp) * hat.Next();
            break;
        }
        }
        int at = first + i;
        if (at >= size) {
            // Leaves the sample loop, since every later sample lies past the end as well.
            if (!wrap) break;
            // A remainder rather than one subtraction also covers a note longer than the whole
            // buffer.
            at %= size;
        }
        out[static_cast<std::size_t>(at)] += static_cast<float>(s * n.gain);
    }
}

// Scales the loudest sample to peak, so gains inside a clip set only the balance between its
// parts: doubling all of them leaves the result the same. The tanh curve then lifts the quieter
// parts: a peak of 0.8 comes out as about 0.88, or 28200.
std::vector<std::int16_t> Finish(std::vector<float>& mix, double peak = 0.8) {
    float top = 0;
    for (float v : mix) top = std::max(top, std::fabs(v));
    // A silent mix has no peak to divide by and stays silent.
    const double scale = top > 0 ? peak / top : 0;
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double v = std::tanh(mix[i] * scale * 1.1) / std::tanh(1.1);
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
    }
    return out;
}

// ------------------------------------------------------------------ songs

struct Chord {
    int root;      // MIDI of the root in octave 3
    bool minor;
};

// A trailing m marks a minor chord, and the rest is read as a note in octave 3: Dm becomes D3, 50,
// with minor set.
Chord ParseChord(const std::string& text) {
    std::string name = text;
    bool minor = false;
    if (!name.empty() && name.back() == 'm') {
        minor = true;
        name.pop_back();
    }
    int root = NoteNumber(name + "3");
    return {root, minor};
}

// Every bar lasts 4 beats. AddSong restarts the melody at each bar line, so the lengths in a bar
// should add up to 4; more would sound over the next bar.
struct Song {
    double bpm;
    // Per bar: one or two chords ("F", "Bb C") and the melody ("A4:1 C5:0.5 -:0.5").
    std::vector<std::pair<std::string, std::string>> bars;
    bool drums;
    bool arpeggio;
    Voice melodyVoice;
    double swing;  // 0: straight eighths
};

void AddSong(const Song& song, std::vector<float>& mix, int rate, Noise& noise) {
    const double beat = 60.0 / song.bpm;
    // Counted in beats, not bars: the third bar starts at 8.
    double bar = 0;
    for (const auto& [chordText, melody] : song.bars) {
        std::vector<Chord> chords;
        std::istringstream cs(chordText);
        for (std::string c; cs >> c;) chords.push_back(ParseChord(c));
        const double chordBeats = 4.0 / static_cast<double>(chords.size());
        for (std::size_t k = 0; k < chords.size(); ++k) {
            const Chord& c = chords[k];
            // The second chord of a seventh bar starts at beat 24 + 2 = 26, which at 96 bpm is
            // 16.25 s.
            const double t0 = (bar + k * chordBeats) * beat;
            const int third = c.minor ? 3 : 4;
            // Pad: the triad, quietly.
            for (int interval : {0, third, 7})
                AddNote(mix, rate, {t0, chordBeats * beat * 0.98, static_cast<double>(c.root + 12 + interval), 0.07, Voice::Pad}, true, noise);
            // Bass: root on each half, a fifth or octave in between for lift.
            for (double b = 0; b < chordBeats; b += 2) {
                AddNote(mix, rate, {t0 + b * beat, beat * 0.9, static_cast<double>(c.root - 12), 0.34, Voice::Bass}, true, noise);
                // The answering note is an octave above the bass root when there are drums and a
                // fifth above it when there are none.
                AddNote(mix, rate, {t0 + (b + 1.5) * beat, beat * 0.4, static_cast<double>(c.root - 12 + (song.drums ? 12 : 7)), 0.22, Voice::Bass}, true, noise);
            }
            if (song.arpeggio) {
                // Semitones over the root, one for each eighth of a bar; a chord of 2 beats plays
                // only the first four.
                const int pattern[] = {0, 7, 12, third + 12, 12, 7, third, 7};
                for (int e = 0; e < static_cast<int>(chordBeats * 2); ++e) {
                    // Each second eighth comes late: swing 0.3 at 124 bpm would delay it by 0.073
                    // s.
                    const double sw = (e % 2 == 1) ? song.swing * beat * 0.5 : 0;
                    AddNote(mix, rate, {t0 + e * beat * 0.5 + sw, beat * 0.4, static_cast<double>(c.root + 12 + pattern[e % 8]), 0.08, Voice::Pluck}, true, noise);
                }
            }
        }
        // Melody.
        double at = 0;
        std::istringstream ms(melody);
        for (std::string token; ms >> token;) {
            const auto colon = token.find(':');
            const std::string pitch = token.substr(0, colon);
            // A token without a colon lasts one beat.
            const double len = colon == std::string::npos ? 1.0 : std::atof(token.c_str() + colon + 1);
            const int midi = NoteNumber(pitch);
            if (midi > 0) {
                // Notes that start more than a quarter past a beat count as off the beat, and are
                // delayed as much as the arpeggio's and the hat's.
                const double sw = (std::fmod(at, 1.0) > 0.25) ? song.swing * beat * 0.5 : 0;
                const double gain = song.melodyVoice == Voice::Lead ? 0.2 : 0.3;
                AddNote(mix, rate, {(bar + at) * beat + sw, len * beat * 0.92, static_cast<double>(midi), gain, song.melodyVoice}, true, noise);
            }
            at += len;
        }
        if (song.drums) {
            for (int b = 0; b < 4; ++b) {
                const double t = (bar + b) * beat;
                if (b % 2 == 0) AddNote(mix, rate, {t, 0.2, 0, 0.4, Voice::Kick}, true, noise);
                // The swing term matches sw above, so the hat and a swung eighth fall together;
                // the hats after the second and fourth beats are louder.
                AddNote(mix, rate, {t + beat * (0.5 + song.swing * 0.5), 0.05, 0, b % 2 ? 0.16 : 0.11, Voice::Hat}, true, noise);
            }
        } else {
            // A soft shaker on the off-beats keeps the theme moving.
            for (int b = 0; b < 4; ++b)
                AddNote(mix, rate, {(bar + b + 0.5) * beat, 0.05, 0, 0.06, Voice::Hat}, true, noise);
        }
        bar += 4;
    }
}

std::vector<std::int16_t> RenderSong(const Song& song, int rate) {
    const double seconds = song.bars.size() * 4 * 60.0 / song.bpm;
    // Exactly the song's length with no room for tails, because they wrap to the start: 8 bars at
    // 96 bpm make 20 s.
    std::vector<float> mix(static_cast<std::size_t>(seconds * rate), 0.0f);
    Noise noise;
    AddSong(song, mix, rate, noise);
    return Finish(mix, 0.7);
}

// The values after the bars are drums, arpeggio, melody voice and swing. With no drums, the shaker
// and the fifths in the bass carry the beat under the bells.
const Song& Theme() {
    static const Song s{96,
                        {{"F", "A4:1 C5:1 F5:1.5 E5:0.5"},
                         {"Dm", "D5:1 F5:1 A5:2"},
                         {"Bb", "G5:1 F5:1 D5:1 F5:1"},
                         {"C", "E5:1.5 D5:0.5 C5:2"},
                         {"F", "A4:1 C5:1 F5:1 G5:1"},
                         {"Am", "A5:1.5 G5:0.5 E5:1 C5:1"},
                         {"Bb C", "D5:1 F5:1 E5:1 G5:1"},
                         {"F", "F5:3 -:1"}},
                        false, true, Voice::Bell, 0};
    return s;
}

const Song& PlayArea1() {
    static const Song s{116,
                        {{"C", "E5:0.5 G5:0.5 C6:1 G5:0.5 E5:0.5 G5:1"},
                         {"G", "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1"},
                         {"Am", "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1"},
                         {"F", "F5:1 A5:0.5 G5:0.5 F5:1 E5:1"},
                         {"C", "G5:0.5 E5:0.5 G5:0.5 C6:0.5 B5:1 G5:1"},
                         {"G", "A5:0.5 B5:0.5 D6:1 B5:0.5 A5:0.5 G5:1"},
                         {"F G", "A5:1 F5:1 G5:1 B5:1"},
                         {"C", "C6:2 G5:1 -:1"}},
                        true, true, Voice::Pluck, 0};
    return s;
}

// No arpeggio here: apart from the pad, the held Lead melody has the middle to itself, and its
// off-beat eighths come 0.073 s late.
const Song& PlayArea2() {
    static const Song s{124,
                        {{"G", "B4:0.5 D5:0.5 G5:0.5 D5:0.5 B5:1 A5:1"},
                         {"Em", "G5:0.5 E5:0.5 B4:0.5 E5:0.5 G5:1 F#5:1"},
                         {"C", "E5:0.5 G5:0.5 C6:0.5 G5:0.5 E5:1 D5:1"},
                         {"D", "F#5:0.5 A5:0.5 D6:1 C6:0.5 A5:0.5 F#5:1"},
                         {"G", "G5:1 B5:0.5 A5:0.5 G5:1 D5:1"},
                         {"Em", "E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 E5:1"},
                         {"C D", "C6:1 B5:1 A5:1 F#5:1"},
                         {"G", "G5:2 D5:0.5 B4:0.5 G4:1"}},
                        true, false, Voice::Lead, 0.3};
    return s;
}

const Song& PlayArea3() {
    static const Song s{104,
                        {{"Am", "A4:0.5 C5:0.5 E5:1 D5:0.5 C5:0.5 E5:1"},
                         {"F", "F5:1 E5:0.5 D5:0.5 C5:1 A4:1"},
                         {"C", "G4:0.5 C5:0.5 E5:1 G5:1 E5:1"},
                         {"G", "D5:1.5 B4:0.5 G4:1 B4:1"},
                         {"Am", "E5:0.5 A5:0.5 G5:0.5 E5:0.5 C5:1 E5:1"},
                         {"F", "F5:0.5 A5:0.5 C6:1 A5:1 F5:1"},
                         {"C G", "E5:1 G5:1 D5:1 B4:1"},
                         {"Am", "A4:3 -:1"}},
                        true, true, Voice::Pluck, 0.2};
    return s;
}

// ------------------------------------------------------------------ effects

std::vector<float> Buffer(double seconds, int rate) { return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f); }

// A 70 ms sine falling from 2200 Hz towards 700. Its fade has come down to exp(-4.2), about 0.015,
// where the buffer ends.
std::vector<std::int16_t> Click(int rate) {
    auto mix = Buffer(0.07, rate);
    double phase = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = 1500 * std::exp(-t * 25) + 700;
        phase += kTwoPi * f / rate;
        mix[i] = static_cast<float>(std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t * 60));
    }
    return Finish(mix, 0.55);
}

std::vector<std::int16_t> BubbleSwipe(int rate) {
    // A rising, wobbling bubble and a small pop at its end, with room for the pop to ring.
    auto mix = Buffer(0.6, rate);
    const std::size_t sweep = static_cast<std::size_t>(0.26 * rate);
    double phase = 0;
    for (std::size_t i = 0; i < sweep; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Climbs from 320 Hz, slowly at first: 545 halfway and 1220 at the end, swaying 40 Hz
        // either way 28 times a second.
        const double f = 320 + 900 * (t / 0.26) * (t / 0.26) + 40 * std::sin(kTwoPi * 28 * t);
        phase += kTwoPi * f / rate;
        const double env = std::min(1.0, t / 0.02) * std::exp(-t * 9);
        mix[i] = static_cast<float>(std::sin(phase) * env * 0.8);
    }
    Noise noise;
    AddNote(mix, rate, {0.17, 0.05, 96, 0.35, Voice::Pluck}, false, noise);
    return Finish(mix, 0.6);
}

std::vector<std::int16_t> LineBomb(int rate) {
    // A splash: filtered noise that sweeps down, over a falling tone.
    auto mix = Buffer(0.7, rate);
    Noise noise;
    double lp = 0, phase = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The share of the gap to the noise that lp closes each sample: from 0.52 down towards
        // 0.02, so the splash grows duller.
        const double cutoff = 0.5 * std::exp(-t * 5) + 0.02;
        lp += (noise.Next() - lp) * cutoff;
        const double f = 900 * std::exp(-t * 5) + 90;
        phase += kTwoPi * f / rate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t * 5.5);
        mix[i] = static_cast<float>((lp * 1.6 + 0.6 * std::sin(phase)) * env);
    }
    // Must follow the loop, which stores its samples and would wipe out the kick.
    AddNote(mix, rate, {0, 0.2, 0, 0.7, Voice::Kick}, false, noise);
    return Finish(mix, 0.75);
}

// Plays notes one after another, their lengths counted in units of step seconds; a rest only moves
// the time on.
std::vector<std::int16_t> Sequence(const std::vector<std::pair<std::string, double>>& notes, double step,
                                   Voice voice, double seconds, int rate) {
    auto mix = Buffer(seconds, rate);
    Noise noise;
    double t = 0;
    for (const auto& [name, len] : notes) {
        const int midi = NoteNumber(name);
        if (midi > 0) AddNote(mix, rate, {t, len * step, static_cast<double>(midi), 0.5, voice}, false, noise);
        t += len * step;
    }
    return Finish(mix, 0.7);
}

std::vector<std::int16_t> OutOfMoves(int rate) {
    // The notes start at 0, 0.14 and 0.28 s, and the last pluck's 0.9 s ring ends at 1.18, inside
    // the 1.2 s.
    return Sequence({{"E5", 1}, {"C5", 1}, {"A4", 2}}, 0.14, Voice::Pluck, 1.2, rate);
}

std::vector<std::int16_t> LevelWin(int rate) {
    auto mix = Buffer(1.9, rate);
    Noise noise;
    const char* up[] = {"C5", "E5", "G5", "C6", "E6"};
    for (int i = 0; i < 5; ++i)
        AddNote(mix, rate, {i * 0.09, 0.3, static_cast<double>(NoteNumber(up[i])), 0.35, Voice::Bell}, false, noise);
    for (const char* n : {"C5", "G5", "C6", "E6"})
        AddNote(mix, rate, {0.5, 1.0, static_cast<double>(NoteNumber(n)), 0.22, Voice::Bell}, false, noise);
    AddNote(mix, rate, {0.5, 0.9, static_cast<double>(NoteNumber("C3")), 0.3, Voice::Bass}, false, noise);
    return Finish(mix, 0.75);
}

std::vector<std::int16_t> LevelFail(int rate) {
    // A slow "wah-wah" down a minor line with vibrato.
    auto mix = Buffer(1.9, rate);
    Noise noise;
    const char* down[] = {"G4", "F#4", "F4", "E4"};
    // The last note starts at 0.96 s, is held for 0.8 and released over 0.12, ending at 1.88 s of
    // the 1.9.
    for (int i = 0; i < 4; ++i)
        AddNote(mix, rate, {i * 0.32, i == 3 ? 0.8 : 0.28, static_cast<double>(NoteNumber(down[i])), 0.4, Voice::Lead}, false, noise);
    AddNote(mix, rate, {0.96, 0.8, static_cast<double>(NoteNumber("C3")), 0.3, Voice::Bass}, false, noise);
    return Finish(mix, 0.7);
}

std::vector<std::int16_t> Star(int index, int rate) {
    // Each star chimes higher than the one before.
    static const char* notes[] = {"E6", "G6", "C7"};
    auto mix = Buffer(1.2, rate);
    Noise noise;
    // An index outside 0 to 2 takes the nearest star's note.
    const double midi = NoteNumber(notes[std::clamp(index, 0, 2)]);
    AddNote(mix, rate, {0, 0.5, midi, 0.45, Voice::Bell}, false, noise);
    AddNote(mix, rate, {0.06, 0.5, midi + 7, 0.18, Voice::Bell}, false, noise);
    return Finish(mix, 0.65);
}

// A tone gliding from one pitch to another under an exponential fade.
void AddGlide(std::vector<float>& mix, int rate, double from, double to, double seconds, double fade, double gain) {
    double phase = 0;
    const std::size_t n = std::min(mix.size(), static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = from + (to - from) * (t / seconds);
        phase += kTwoPi * f / rate;
        // The last factor closes the tone over its final 10 ms, since the exponential fade may
        // still be loud when it stops.
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * fade) * std::min(1.0, (seconds - t) / 0.01);
        mix[i] += static_cast<float>(std::sin(phase) * env * gain);
    }
}

std::vector<std::int16_t> Merge(int rate) {
    // Water poured into water: a glug that dips and comes back up.
    auto mix = Buffer(0.35, rate);
    AddGlide(mix, rate, 520, 260, 0.12, 14, 0.7);
    Noise noise;
    AddNote(mix, rate, {0.09, 0.05, 79, 0.3, Voice::Pluck}, false, noise);
    return Finish(mix, 0.5);
}

std::vector<std::int16_t> Pop(int rate) {
    // A bubble bursting: a quick upward chirp and a bright tick.
    auto mix = Buffer(0.3, rate);
    AddGlide(mix, rate, 600, 1500, 0.05, 30, 0.8);
    Noise noise;
    AddNote(mix, rate, {0.02, 0.04, 91, 0.4, Voice::Pluck}, false, noise);
    AddNote(mix, rate, {0, 0.03, 0, 0.25, Voice::Hat}, false, noise);
    return Finish(mix, 0.6);
}

std::vector<std::int16_t> CascadeStep(int step, int rate) {
    // Each step of a chain rings a step higher up the scale.
    static const char* notes[] = {"C5", "D5", "E5", "G5", "A5", "C6"};
    auto mix = Buffer(1.3, rate);
    Noise noise;
    // Steps past 5 stay on the top note. The scale has no semitone steps, so the bells of
    // neighbouring steps ring together without rubbing.
    const double midi = NoteNumber(notes[std::clamp(step, 0, 5)]);
    AddNote(mix, rate, {0, 0.2, midi, 0.45, Voice::Bell}, false, noise);
    AddNote(mix, rate, {0.03, 0.2, midi + 12, 0.15, Voice::Bell}, false, noise);
    return Finish(mix, 0.6);
}

std::vector<std::int16_t> Rainbow(int rate) {
    // A shimmer running up two octaves.
    auto mix = Buffer(1.1, rate);
    Noise noise;
    const char* up[] = {"C5", "E5", "G5", "B5", "D6", "G6", "B6", "D7"};
    for (int i = 0; i < 8; ++i)
        AddNote(mix, rate, {i * 0.045, 0.2, static_cast<double>(NoteNumber(up[i])), 0.3, Voice::Bell}, false, noise);
    return Finish(mix, 0.65);
}

std::vector<std::int16_t> IceBall(int rate) {
    // Ice cracking: a brittle burst of high noise over a glassy ring.
    auto mix = Buffer(1.2, rate);
    Noise noise;
    double lp = 0;
    // Stores rather than adds, so the bells have to come after. The burst lasts 0.08 s, by which
    // time it has faded to about 0.03.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.08 * rate); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double white = noise.Next();
        lp += (white - lp) * 0.5;
        mix[i] = static_cast<float>((white - lp) * std::exp(-t * 45) * 0.9);
    }
    AddNote(mix, rate, {0.01, 0.1, 98, 0.35, Voice::Bell}, false, noise);
    AddNote(mix, rate, {0.03, 0.1, 103, 0.2, Voice::Bell}, false, noise);
    return Finish(mix, 0.6);
}

std::vector<std::int16_t> Glass(int rate) {
    // A drop landing in a glass: a light ding a fifth over a soft pluck.
    auto mix = Buffer(0.8, rate);
    Noise noise;
    AddNote(mix, rate, {0, 0.1, 84, 0.4, Voice::Bell}, false, noise);
    AddNote(mix, rate, {0, 0.1, 91, 0.2, Voice::Bell}, false, noise);
    return Finish(mix, 0.5);
}

std::vector<std::int16_t> Seashell(int rate) {
    // A seashell leaving: a rising whoosh that ends in a bell.
    auto mix = Buffer(1.5, rate);
    // At 0.3 s the fade of 4 still leaves about 0.3 of the level, so AddGlide's closing ramp ends
    // it; the first bell enters at 0.25, before that.
    AddGlide(mix, rate, 300, 900, 0.3, 4, 0.5);
    Noise noise;
    AddNote(mix, rate, {0.25, 0.3, 81, 0.45, Voice::Bell}, false, noise);
    AddNote(mix, rate, {0.32, 0.3, 88, 0.3, Voice::Bell}, false, noise);
    return Finish(mix, 0.6);
}

std::vector<std::int16_t> SpecialMade(int rate) {
    // A sparkle: three quick bells up a major triad.
    auto mix = Buffer(0.9, rate);
    Noise noise;
    const char* up[] = {"G5", "B5", "D6"};
    for (int i = 0; i < 3; ++i)
        AddNote(mix, rate, {i * 0.06, 0.15, static_cast<double>(NoteNumber(up[i])), 0.35, Voice::Bell}, false, noise);
    return Finish(mix, 0.6);
}

std::vector<std::int16_t> Warning(int rate) {
    // Two short, level beeps: gets attention without alarm.
    auto mix = Buffer(0.6, rate);
    Noise noise;
    // Each beep lasts 0.09 s plus Lead's 0.12 s release, so the first has almost died when the
    // second starts at 0.2 s. The vibrato, which takes 0.3 s to build up, hardly shows in so short
    // a note.
    AddNote(mix, rate, {0, 0.09, 81, 0.4, Voice::Lead}, false, noise);
    AddNote(mix, rate, {0.2, 0.09, 81, 0.4, Voice::Lead}, false, noise);
    return Finish(mix, 0.5);
}

std::vector<std::int16_t> Refused(int rate) {
    // A soft "uh-uh": two low notes, the second lower.
    return Sequence({{"D4", 1}, {"A3", 1.4}}, 0.1, Voice::Pluck, 0.9, rate);
}

std::vector<std::int16_t> Fallback(const std::string& name, int rate) {
    const std::size_t h = std::hash<std::string>{}(name);
    auto mix = Buffer(0.5, rate);
    Noise noise;
    // The remainder picks one of twelve semitones from 72 to 83, so unknown names tend to differ
    // in pitch, though two may share one.
    AddNote(mix, rate, {0, 0.2, 72.0 + static_cast<double>(h % 12), 0.5, Voice::Bell}, false, noise);
    return Finish(mix, 0.5);
}

using Maker = std::function<std::vector<std::int16_t>(int)>;

// The one list of sounds: Knows, IsMusic, KnownNames and Render all read it, so a new entry here
// reaches them all. The bool marks music; the function runs only when Render calls it.
const std::map<std::string, std::pair<bool, Maker>>& Makers() {
    static const std::map<std::string, std::pair<bool, Maker>> makers = {
        {"music_theme", {true, [](int r) { return RenderSong(Theme(), r); }}},
        {"music_play_1", {true, [](int r) { return RenderSong(PlayArea1(), r); }}},
        {"music_play_2", {true, [](int r) { return RenderSong(PlayArea2(), r); }}},
        {"music_play_3", {true, [](int r) { return RenderSong(PlayArea3(), r); }}},
        {"sfx_click", {false, Click}},
        {"sfx_swap", {false, BubbleSwipe}},
        {"sfx_line_bomb", {false, LineBomb}},
        {"sfx_out_of_moves", {false, OutOfMoves}},
        {"sfx_level_win", {false, LevelWin}},
        {"sfx_level_fail", {false, LevelFail}},
        {"sfx_star_1", {false, [](int r) { return Star(0, r); }}},
        {"sfx_star_2", {false, [](int r) { return Star(1, r); }}},
        {"sfx_star_3", {false, [](int r) { return Star(2, r); }}},
        {"sfx_merge", {false, Merge}},
        {"sfx_pop", {false, Pop}},
        {"sfx_cascade_1", {false, [](int r) { return CascadeStep(0, r); }}},
        {"sfx_cascade_2", {false, [](int r) { return CascadeStep(1, r); }}},
        {"sfx_cascade_3", {false, [](int r) { return CascadeStep(2, r); }}},
        {"sfx_cascade_4", {false, [](int r) { return CascadeStep(3, r); }}},
        {"sfx_cascade_5", {false, [](int r) { return CascadeStep(4, r); }}},
        {"sfx_cascade_6", {false, [](int r) { return CascadeStep(5, r); }}},
        {"sfx_rainbow", {false, Rainbow}},
        {"sfx_ice_ball", {false, IceBall}},
        {"sfx_glass", {false, Glass}},
        {"sfx_seashell", {false, Seashell}},
        {"sfx_special_made", {false, SpecialMade}},
        {"sfx_warning", {false, Warning}},
        {"sfx_swap_refused", {false, Refused}},
    };
    return makers;
}

}  // namespace

bool SoundSynth::Knows(const std::string& name) { return Makers().count(name) != 0; }

bool SoundSynth::IsMusic(const std::string& name) {
    const auto it = Makers().find(name);
    return it != Makers().end() && it->second.first;
}

// Copied once from the map, so the names come sorted.
const std::vector<std::string>& SoundSynth::KnownNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, maker] : Makers()) all.push_back(name);
        return all;
    }();
    return names;
}

SoundSynth::Clip SoundSynth::Render(const std::string& name, int sampleRate) {
    const auto it = Makers().find(name);
    // An unknown name still yields a sound, marked as not music.
    if (it == Makers().end()) return {Fallback(name, sampleRate), false};
    return {it->second.second(sampleRate), it->second.first};
}
