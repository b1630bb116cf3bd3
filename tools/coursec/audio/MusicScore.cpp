/*
 * Reads an authored music score from JSON into a Score, checking each field on the way.
 * loadScore() makes a ScoreReader for one file; read() takes the global numbers first, then the
 * instruments, then the notes, since notes are checked against the loop's length and refer to
 * instruments by index. The first problem ends the reading with an exception that names the file
 * and the place in it, such as notes[3].pitch.
 */
#include "tools/coursec/audio/MusicScore.h"

#include "tools/coursec/audio/JsonFile.h"

#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace coursec {

namespace {

using nlohmann::json;

// Serves one read() of one file: indexOf_ is filled by the instruments and then used by the notes.
class ScoreReader {
public:
    explicit ScoreReader(const std::filesystem::path& path) : path_(path) {}

    Score read() {
        const json document = readJsonFile(path_, "score");
        if (!document.is_object()) fail("", "must be an object with tempo, beats, instruments and notes");
        onlyFields(document, "", {"tempo", "beats", "peakDbfs", "instruments", "notes"});
        Score score;
        score.tempo = number(document, "", "tempo", 20, 300, nullptr);
        score.beats = number(document, "", "beats", 1, 1024, nullptr);
        // The Score's own initial value serves as the fallback, so the default is kept in one
        // place, where Score is declared.
        score.peakDbfs = number(document, "", "peakDbfs", -60, 0, &score.peakDbfs);
        readInstruments(document, score);
        readNotes(document, score);
        return score;
    }

private:
    // Marked noreturn because callers rely on it: number() and pitch() have paths that end in
    // fail() without returning a value.
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw std::runtime_error("score " + path_.string() + ": " + (where.empty() ? "" : where + ": ") + problem);
    }

    // Refuses a field that is not in the list. Most fields are optional, so a misspelt one, say
    // "atack", would otherwise just leave the default in force. A new field must be added to the
    // caller's list as well as read.
    void onlyFields(const json& object, const std::string& where, std::initializer_list<const char*> known) const {
        for (const auto& [field, value] : object.items()) {
            bool found = false;
            for (const char* name : known) found = found || field == name;
            if (found) continue;
            std::string list;
            for (const char* name : known) list += (list.empty() ? "" : ", ") + std::string(name);
            fail(where, "unknown field \"" + field + "\" (known: " + list + ")");
        }
    }

    // A number within [low, high]; `fallback` makes the field optional.
    double number(const json& object, const std::string& where, const char* field, double low, double high,
                  const double* fallback) const {
        const std::string at = where.empty() ? field : where + "." + field;
        // Presence is tested before any access, because operator[] on a const json object requires
        // the key to exist.
        if (!object.contains(field)) {
            // The fallback is returned as it is, without the range check.
            if (fallback) return *fallback;
            fail(at, "is missing");
        }
        if (!object[field].is_number()) fail(at, "must be a number");
        const double value = object[field].get<double>();
        // Written as a negated "inside" test so that NaN, for which every comparison is false, is
        // refused too. Both ends of the range are allowed.
        if (!(value >= low && value <= high)) {
            std::ostringstream range;
            range << value << " is outside " << low << " to " << high;
            fail(at, range.str());
        }
        return value;
    }

    void readInstruments(const json& document, Score& score) {
        if (!document.contains("instruments") || !document["instruments"].is_object() ||
            document["instruments"].empty())
            fail("instruments", "must be an object naming at least one instrument");
        // items() walks the object in the order of its sorted keys, not that of the file, so "pad"
        // written before "bell" still gets the higher index. A name cannot come twice, since
        // readJsonFile() refuses repeated keys.
        for (const auto& [name, entry] : document["instruments"].items()) {
            // The size before the push is the index the instrument is about to get.
            indexOf_[name] = score.instruments.size();
            score.instruments.push_back(readInstrument(name, entry));
        }
    }

    Instrument readInstrument(const std::string& name, const json& entry) const {
        const std::string where = "instruments." + name;
        if (!entry.is_object()) fail(where, "must be an object");
        onlyFields(entry, where,
                   {"type", "partials", "damping", "modRatio", "modIndex", "indexDecay", "detuneCents", "gain",
                    "attack", "decay", "sustain", "release"});
        Instrument instrument;
        instrument.name = name;
        // A missing type becomes the empty string, which matches neither kind and so ends in the
        // error below.
        const std::string type = entry.value("type", std::string());
        if (type == "additive") {
            instrument.kind = InstrumentKind::Additive;
            instrument.partials = readPartials(entry, where);
        } else if (type == "fm") {
            instrument.kind = InstrumentKind::Fm;
        } else {
            fail(where + ".type", "must be \"additive\" or \"fm\"");
        }
        // A default-made Instrument supplies the fallback for each optional field, so the limits
        // stand here and the defaults with the type.
        const Instrument defaults;
        instrument.damping = number(entry, where, "damping", 0, 50, &defaults.damping);
        instrument.modRatio = number(entry, where, "modRatio", 0.01, 32, &defaults.modRatio);
        instrument.modIndex = number(entry, where, "modIndex", 0, 20, &defaults.modIndex);
        instrument.indexDecay = number(entry, where, "indexDecay", 0, 60, &defaults.indexDecay);
        instrument.detuneCents = number(entry, where, "detuneCents", 0, 100, &defaults.detuneCents);
        instrument.gain = number(entry, where, "gain", 0, 10, &defaults.gain);
        // A sudden start or end is a click; these minimums keep every note soft.
        instrument.envelope.attack = number(entry, where, "attack", 0.002, 30, &defaults.envelope.attack);
        instrument.envelope.decay = number(entry, where, "decay", 0.001, 60, &defaults.envelope.decay);
        instrument.envelope.sustain = number(entry, where, "sustain", 0, 1, &defaults.envelope.sustain);
        instrument.envelope.release = number(entry, where, "release", 0.01, 30, &defaults.envelope.release);
        return instrument;
    }

    // Called for additive instruments only, which must give at least one pair; [2, 0.5] means
    // ratio 2 at amplitude 0.5.
    std::vector<Partial> readPartials(const json& entry, const std::string& where) const {
        const std::string at = where + ".partials";
        if (!entry.contains("partials") || !entry["partials"].is_array() || entry["partials"].empty())
            fail(at, "must list [ratio, amplitude] pairs for an additive instrument");
        std::vector<Partial> partials;
        for (std::size_t i = 0; i < entry["partials"].size(); ++i) {
            const json& pair = entry["partials"][i];
            const std::string item = at + "[" + std::to_string(i) + "]";
            // The array test comes first so that size and elements are looked at only when the
            // item is a list.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
                fail(item, "must be [ratio, amplitude]");
            const Partial partial{pair[0].get<double>(), pair[1].get<double>()};
            // A ratio of 0 is refused, while an amplitude of 0 is allowed. The amplitudes are
            // limited one by one; their sum is not checked.
            if (!(partial.ratio > 0 && partial.ratio <= 64) || !(partial.amplitude >= 0 && partial.amplitude <= 10))
                fail(item, "needs a ratio above 0 up to 64 and an amplitude from 0 to 10");
            partials.push_back(partial);
        }
        return partials;
    }

    void readNotes(const json& document, Score& score) const {
        if (!document.contains("notes") || !document["notes"].is_array() || document["notes"].empty())
            fail("notes", "must list at least one note");
        for (std::size_t i = 0; i < document["notes"].size(); ++i)
            score.notes.push_back(readNote(document["notes"][i], "notes[" + std::to_string(i) + "]", score));
    }

    // Builds one note, and needs indexOf_ and score.beats to be set already.
    Note readNote(const json& entry, const std::string& where, const Score& score) const {
        if (!entry.is_object()) fail(where, "must be an object");
        onlyFields(entry, where, {"instrument", "start", "length", "pitch", "velocity"});
        Note note;
        if (!entry.contains("instrument") || !entry["instrument"].is_string())
            fail(where + ".instrument", "must name an instrument");
        // Notes may only name instruments of the same file; the Score keeps the index, not the
        // name.
        const auto found = indexOf_.find(entry["instrument"].get<std::string>());
        if (found == indexOf_.end())
            fail(where + ".instrument", "\"" + entry["instrument"].get<std::string>() + "\" is not in instruments");
        note.instrument = found->second;
        // Starting exactly at the loop's length would be beat 0 of the next pass.
        note.start = number(entry, where, "start", 0, score.beats, nullptr);
        // number() lets the upper end through, so it is excluded here: in a loop of 16 beats a
        // start of 15.5 passes and 16 does not.
        if (note.start >= score.beats)
            fail(where + ".start", "must be before the end of the loop (beat " + std::to_string(score.beats) + ")");
        // From a 64th of a beat to the whole loop. Start and length are checked separately, so a
        // note at beat 15 of 16 may have length 4 and run past the end.
        note.length = number(entry, where, "length", 1.0 / 64, score.beats, nullptr);
        note.pitch = pitch(entry, where);
        // The note's initial velocity is the fallback for an entry without one.
        note.velocity = number(entry, where, "velocity", 0, 1, &note.velocity);
        return note;
    }

    double pitch(const json& entry, const std::string& where) const {
        const std::string at = where + ".pitch";
        if (!entry.contains("pitch")) fail(at, "is missing");
        // A number may have a fraction, so 60.5 lies halfway between C4 and the semitone above it.
        if (entry["pitch"].is_number()) return number(entry, where, "pitch", 12, 120, nullptr);
        if (entry["pitch"].is_string()) {
            const std::string name = entry["pitch"].get<std::string>();
            if (auto midi = midiOfName(name)) return *midi;
            fail(at, "\"" + name + "\" is not a note name like C4, F#3 or Bb2");
        }
        fail(at, "must be a note name or a MIDI number");
    }

    // Accepts a letter in either case, at most one # or b, and one octave digit; anything else
    // gives nullopt, which pitch() turns into an error.
    static std::optional<double> midiOfName(const std::string& name) {
        static const std::map<char, int> semitones{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                   {'G', 7}, {'A', 9}, {'B', 11}};
        if (name.empty()) return std::nullopt;
        const auto letter = semitones.find(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
        if (letter == semitones.end()) return std::nullopt;
        int semitone = letter->second;
        std::size_t at = 1;
        // Only the second character can be an accidental, so "bb2" is read as B flat, octave 2.
        // The increment steps past the sign, leaving the index at the octave.
        if (at < name.size() && (name[at] == '#' || name[at] == 'b')) semitone += name[at++] == '#' ? 1 : -1;
        // The octave is required: "C" and "F#" end here.
        if (at >= name.size()) return std::nullopt;
        // Octaves 0 to 8 cover every pitch a loop can use.
        if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
        const int octave = name[at] - '0';
        // Counts C4 as 60: 12 * (4 + 1) + 0. F#3 gives 48 + 6 = 54, and Bb2 gives 36 + 10 = 46.
        return 12.0 * (octave + 1) + semitone;
    }

    // A reference, so the path must outlive the reader; in loadScore() the reader is a temporary
    // that is gone before the call returns.
    const std::filesystem::path& path_;
    std::map<std::string, std::size_t> indexOf_;
};

}  // namespace

Score loadScore(const std::filesystem::path& path) { return ScoreReader(path).read(); }

// Tempo is in beats per minute: 16 beats at 120 last 8 seconds. A loaded score has a tempo of at
// least 20, so the division is defined.
double loopSeconds(const Score& score) { return score.beats * 60.0 / score.tempo; }

}  // namespace coursec
