// Runs pocketsphinx over every sentence of a built package, normal and slow,
// and over every line of the grammar narration, and prints the
// word error rate per voice and overall. With --narration, only the
// narration. With --text, speaks
// each line of a text file in one voice of course/voices.json instead (the
// grammar narrator's lines, say) and prints that voice's rate.
//
//   course_intelligibility [--package DIR] [--course DIR] [--jobs N] [--list] [--narration]
//   course_intelligibility --text FILE --voice LABEL [--course DIR] [--jobs N] [--list]

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Recogniser.h"
#include "WordErrors.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Package.h"
#include "content/Sentences.h"
#include "tools/coursec/CourseData.h"
#include "tools/coursec/audio/OggVorbis.h"
#include "tools/coursec/audio/SpeechBatch.h"
#include "tools/coursec/audio/SpeechSynth.h"
#include "tools/coursec/audio/VoiceTable.h"
#include "tools/coursec/builders/GrammarLessons.h"
#include "tools/coursec/builders/GrammarNarration.h"

namespace {

namespace fs = std::filesystem;
namespace L = content::layout;
using namespace intelligibility;

struct Options {
    fs::path package = COURSE_PACKAGE;
    fs::path course = COURSE_FOLDER;
    fs::path text;
    std::string voice;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool list = false;
    bool narrationOnly = false;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--package") o.package = value();
        else if (arg == "--course") o.course = value();
        else if (arg == "--text") o.text = value();
        else if (arg == "--voice") o.voice = value();
        else if (arg == "--jobs") o.jobs = unsigned(std::max(1, std::stoi(value())));
        else if (arg == "--list") o.list = true;
        else if (arg == "--narration") o.narrationOnly = true;
        else throw std::runtime_error("unknown argument \"" + arg + "\"");
    }
    if (o.text.empty() != o.voice.empty()) throw std::runtime_error("--text and --voice go together");
    return o;
}

// One sentence to hear: what was said, in which voice, and its sound.
struct Take {
    std::string group;  // "voice" or "voice slow"
    std::string text;
    std::vector<float> samples;
    int edits = 0;
    int words = 0;
    std::string heard;

    Take(std::string g, std::string t, std::vector<float> s)
        : group(std::move(g)), text(std::move(t)), samples(std::move(s)) {}
};

// One recogniser a thread. They are made one after the other: loading the
// model touches state that pocketsphinx shares between its decoders.
void hearAll(std::vector<Take>& takes, unsigned jobs) {
    std::vector<std::unique_ptr<Recogniser>> recognisers;
    for (unsigned w = 0; w < jobs; ++w) recognisers.push_back(std::make_unique<Recogniser>());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (auto& recogniser : recognisers)
        workers.emplace_back([&takes, &next, &recogniser] {
            for (std::size_t i = next++; i < takes.size(); i = next++) {
                Take& take = takes[i];
                take.heard = recogniser->hear(take.samples);
                const auto said = normalisedWords(take.text);
                take.words = int(said.size());
                take.edits = wordEdits(said, normalisedWords(take.heard));
            }
        });
    for (auto& worker : workers) worker.join();
}

std::vector<float> slice(const std::vector<float>& sound, int fromFrame, int toFrame) {
    const auto sampleOf = [](int frame) { return std::size_t(frame - 2) * 1470; };
    const std::size_t from = std::min(sound.size(), sampleOf(fromFrame));
    const std::size_t to = std::min(sound.size(), sampleOf(toFrame));
    return {sound.begin() + long(from), sound.begin() + long(to)};
}

const clips::SoundInfo& soundNamed(const clips::Library& lib, const std::string& name) {
    for (const auto& sound : lib.sounds)
        if (sound.name == name) return sound;
    throw std::runtime_error("the package has no sound \"" + name + "\"");
}

// Every sentence from its track, between its label and its cue, and its
// slow take from its own sound.
std::vector<Take> packageTakes(const Options& o) {
    const auto lib = content::loadPackage(o.package);
    const coursec::CourseData course = coursec::loadCourse(o.course);
    const auto voices = coursec::loadVoices(o.course / "voices.json");
    std::map<std::string, std::vector<float>> tracks;
    std::vector<Take> takes;
    for (int page = 1; page <= L::strip::pages; ++page) {
        const std::string trackName(content::names::tracks[std::size_t(L::trackOfPage(page))]);
        const auto index = lib->findSymbol(trackName);
        if (!index) throw std::runtime_error("the package has no track \"" + trackName + "\"");
        const clips::Symbol& track = lib->symbols[std::size_t(*index)];
        if (!tracks.contains(trackName))
            tracks[trackName] = coursec::readOggVorbis(lib->sounds[std::size_t(track.sounds.at(0).sound)].file);
        const auto span = content::sentenceSpan(track, page);
        if (!span) throw std::runtime_error(trackName + " has no sentence " + std::to_string(page));
        const coursec::Page& p = course.page(page);
        const std::string voice = voices.at(p.speaker).voice;
        takes.emplace_back(voice, p.text, slice(tracks[trackName], span->labelFrame, span->cueFrame));
        takes.emplace_back(voice + " slow", p.text,
                           coursec::readOggVorbis(soundNamed(*lib, L::slowSentenceSound(page)).file));
    }
    return takes;
}

// The grammar narration as the package holds it, one take per line: where
// each line lies is found as coursec found it, laying the page's lines
// (spoken again from the build's speech cache) into the page's stretch; the
// take is the package's own sound there. The same lines as synthesised,
// before encoding, are heard too, to show what the encoding costs.
std::vector<Take> narrationTakes(const Options& o) {
    namespace G = coursec::grammar;
    const auto lib = content::loadPackage(o.package);
    const auto grammar = G::loadGrammar(o.course);
    const auto teacher = coursec::loadVoices(o.course / "voices.json").at("teacher");
    const std::string group = teacher.voice + " narration";
    std::vector<Take> takes;
    for (const auto& plan : G::narrationPlans()) {
        const auto sound = coursec::readOggVorbis(soundNamed(*lib, "grammar." + plan.clip).file);
        for (std::size_t i = 0; i < plan.stretches.size(); ++i) {
            const auto& lines = plan.part == 1 ? grammar.lessons.at(std::size_t(plan.lesson - 1)).pages.at(i).narration
                                               : [&]() -> const std::vector<G::SpokenLine>& {
                for (const auto& r : grammar.reviews)
                    if (r.clip == plan.clip) return r.sections.at(i);
                throw std::runtime_error("no review for " + plan.clip);
            }();
            std::vector<coursec::SpeechJob> jobs;
            for (const auto& line : lines) jobs.push_back({line.text, teacher, {}});
            const auto spoken = coursec::synthesizeAll(jobs, COURSE_SPEECH_CACHE, o.jobs);
            std::vector<G::HeardLine> heard;
            for (std::size_t k = 0; k < lines.size(); ++k) heard.push_back(G::hearLine(spoken[k], lines[k].repeat));
            G::LaidStretch laid;
            const auto& stretch = plan.stretches[i];
            if (const std::string fault = G::layStretch(stretch, heard, laid); !fault.empty())
                throw std::runtime_error(G::stretchName(plan, stretch) + ": " + fault);
            const std::size_t at = std::size_t(stretch.first - 2) * 1470;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const std::size_t from = std::min(sound.size(), at + laid.starts[k]);
                const std::size_t to = std::min(sound.size(), from + spoken[k].size());
                takes.emplace_back(group, lines[k].text,
                                   std::vector<float>(sound.begin() + long(from), sound.begin() + long(to)));
                takes.emplace_back(group + " unencoded", lines[k].text, spoken[k]);
            }
        }
    }
    return takes;
}

std::vector<Take> textTakes(const Options& o) {
    const auto voices = coursec::loadVoices(o.course / "voices.json");
    auto found = voices.find(o.voice);
    if (found == voices.end()) throw std::runtime_error("voices.json has no \"" + o.voice + "\"");
    std::ifstream in(o.text);
    if (!in) throw std::runtime_error("cannot read " + o.text.string());
    std::vector<Take> takes;
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            takes.emplace_back(found->second.voice, line, coursec::synthesize(line, found->second));
    return takes;
}

void report(const std::vector<Take>& takes, bool list) {
    std::map<std::string, std::pair<int, int>> byGroup;
    std::pair<int, int> normal, slow, narration;
    for (const Take& take : takes) {
        auto& group = byGroup[take.group];
        group.first += take.edits;
        group.second += take.words;
        // The narration is its own goal, apart from the conversation's voices.
        if (!take.group.ends_with(" unencoded")) {
            auto& all = take.group.ends_with(" narration") ? narration : take.group.ends_with(" slow") ? slow : normal;
            all.first += take.edits;
            all.second += take.words;
        }
        if (list && take.edits)
            std::printf("%-10s %d | %s | %s\n", take.group.c_str(), take.edits, take.text.c_str(), take.heard.c_str());
    }
    const auto rate = [](std::pair<int, int> p) { return p.second ? 100.0 * p.first / p.second : 0.0; };
    std::printf("%-12s %8s %8s %8s\n", "voice", "words", "errors", "WER %");
    double worst = 0;
    for (const auto& [group, counts] : byGroup) {
        std::printf("%-12s %8d %8d %8.1f\n", group.c_str(), counts.second, counts.first, rate(counts));
        if (!group.ends_with(" slow") && !group.ends_with(" narration") && !group.ends_with(" unencoded"))
            worst = std::max(worst, rate(counts));
    }
    if (normal.second) std::printf("%-12s %8d %8d %8.1f\n", "all normal", normal.second, normal.first, rate(normal));
    if (slow.second) std::printf("%-12s %8d %8d %8.1f\n", "all slow", slow.second, slow.first, rate(slow));
    if (normal.second)
        std::printf("goals: all normal %.1f %% (at most 7), worst voice %.1f %% (at most 10)\n", rate(normal), worst);
    if (narration.second) std::printf("goal: the teacher's narration %.1f %% (at most 8)\n", rate(narration));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        std::vector<Take> takes;
        if (!o.text.empty()) {
            takes = textTakes(o);
        } else {
            if (!o.narrationOnly) takes = packageTakes(o);
            for (auto& take : narrationTakes(o)) takes.push_back(std::move(take));
        }
        hearAll(takes, o.jobs);
        report(takes, o.list);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "course_intelligibility: " << e.what() << "\n";
        return 1;
    }
}
