#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace coursec {

// Times in seconds; sustain is a level from 0 to 1.
struct Envelope {
    double attack = 0.01;
    double decay = 0.5;
    double sustain = 0.7;
    double release = 0.5;
};

struct Partial {
    double ratio = 1;  // of the note's frequency
    double amplitude = 1;
};

enum class InstrumentKind { Additive, Fm };

struct Instrument {
    std::string name;
    InstrumentKind kind = InstrumentKind::Additive;
    std::vector<Partial> partials;  // additive
    // Additive: extra decay per second for each step of ratio above the
    // fundamental, so upper partials fade first as on a struck string.
    double damping = 0;
    double modRatio = 1;    // fm: modulator frequency as a ratio of the note's
    double modIndex = 0;    // fm: depth of the modulation
    double indexDecay = 0;  // fm: seconds for the depth to fall by 1/e; 0 keeps it
    // A second copy this many cents sharp; the slow beating makes held notes
    // breathe instead of sounding like a test tone.
    double detuneCents = 0;
    double gain = 1;
    Envelope envelope;
};

struct Note {
    std::size_t instrument = 0;  // index into Score::instruments
    double start = 0;            // beat
    double length = 1;           // beats the key is held
    double pitch = 60;           // MIDI note number (60 is middle C)
    double velocity = 0.5;       // 0 to 1
};

struct Score {
    double tempo = 72;      // beats per minute
    double beats = 32;      // length of the loop
    double peakDbfs = -22;  // level the rendered loop is brought to
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

// Reads a score such as
//   { "tempo": 72, "beats": 32, "peakDbfs": -22,
//     "instruments": { "piano": { "type": "additive", "partials": [[1, 1], [2, 0.4]],
//                                 "damping": 0.8, "attack": 0.004, "decay": 2.0,
//                                 "sustain": 0, "release": 0.8 } },
//     "notes": [ { "instrument": "piano", "start": 0, "length": 2, "pitch": "E4",
//                  "velocity": 0.5 } ] }
// where pitches are note names (C4, F#3, Bb2) or MIDI numbers. Throws
// std::runtime_error naming the file, the entry and what is wrong.
Score loadScore(const std::filesystem::path& path);

double loopSeconds(const Score& score);

}  // namespace coursec
