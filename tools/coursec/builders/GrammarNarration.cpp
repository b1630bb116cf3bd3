/*
 * Turns the lessons' spoken lines into one timed sound per narration clip and adds each to the
 * library with its marks and labels. narrationPlans takes from the layouts which frames every page
 * may speak in. buildNarration then synthesizes all lines in one batch, measures each with
 * hearLine, spaces them with layStretch and writes the samples with layNarration. Results are
 * matched to lines only by their position in the batch, so the loops that queue and collect must
 * walk plans, stretches and lines in the same order.
 */
#include "tools/coursec/builders/GrammarNarration.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/audio/OggVorbis.h"
#include "tools/coursec/audio/SpeechBatch.h"
#include "tools/coursec/audio/VoiceTable.h"
#include "tools/coursec/builders/GrammarLessons.h"
#include "tools/coursec/builders/GrammarParts.h"

namespace coursec::grammar {

namespace L = content::layout;

namespace {

// The voice a speech job is spoken in, as the sound library names it.
using Voice = decltype(SpeechJob::voice);

// Whole division: 30 frames a second would give exactly 1470 samples, but a rate that does not
// divide 44100 would lose a fraction each frame and let the speech drift ahead of the pages.
constexpr int samplesPerFrame = 44100 / L::frameRate;
// The sound starts on this frame, so sample 0 belongs to it and the sample offsets in layNarration
// are counted from it.
constexpr int firstSpokenFrame = 2;
// The narration is nearly an hour of one voice talking slowly, with long
// pauses: quality 0 keeps it under 10 MB (at 0.1 it took 11.4 MB, too much
// beside the slow takes) at a small cost in how well its words are made out (the
// intelligibility benchmark hears the package's own sounds: 16.8 % word
// errors against 15.5 % before encoding, 19.2 % at -0.1).
constexpr float narrationOggQuality = 0.0f;

// Page p's stretch runs from just after the advance frame that brings p in
// to the next advance frame; page 2's from the first spoken frame.
std::vector<NarrationStretch> stretchesOf(const NarrationPlan& plan) {
    // There is one more stretch than there are advances. With advances at 100 and 250 and 400
    // frames, page 2 has 2 to 100, page 3 has 100 + labelDelay to 250, and page 4 has 250 +
    // labelDelay to 400.
    std::vector<NarrationStretch> out;
    for (std::size_t i = 0; i <= plan.advance.size(); ++i) {
        NarrationStretch s;
        s.page = int(i) + 2;
        s.first = i == 0 ? firstSpokenFrame : plan.advance[i - 1] + labelDelay;
        s.end = i < plan.advance.size() ? plan.advance[i] : plan.frames;
        if (s.first + stretchTail >= s.end)
            throw std::runtime_error("narration \"" + plan.clip + "\": page " + std::to_string(s.page) +
                                     " has no room for speech between frames " + std::to_string(s.first) + " and " +
                                     std::to_string(s.end));
        out.push_back(s);
    }
    return out;
}

NarrationPlan boardPlan(const L::Board& board) {
    NarrationPlan plan;
    plan.clip = std::string(board.narration);
    plan.lesson = board.lesson;
    plan.frames = board.finalStop;
    // Pages 2 to the last need one change fewer than there are such pages: 5 pages give 3 advances
    // and 4 stretches. Each label falls on the frame where stretchesOf starts that page's speech.
    for (int i = 0; i < board.pages - 2; ++i) {
        plan.advance.push_back(board.advance[i]);
        plan.labels.emplace_back(std::string(board.pageLabels[i]), board.advance[i] + labelDelay);
    }
    plan.stretches = stretchesOf(plan);
    return plan;
}

NarrationPlan sparePlan(const L::SpareNarration& spare, int part) {
    NarrationPlan plan;
    plan.clip = std::string(spare.clip);
    plan.lesson = 4;
    plan.part = part;
    plan.frames = spare.finalStop;
    for (int f : spare.advance)
        if (f) plan.advance.push_back(f);
    plan.stretches = stretchesOf(plan);
    return plan;
}

// The teacher is a voice of the course's own set that no conversation
// speaker uses.
Voice teacherVoice(const BuildContext& ctx) {
    const auto file = ctx.options.courseFolder / "voices.json";
    const auto table = loadVoices(file);
    auto it = table.find("teacher");
    if (it == table.end()) throw std::runtime_error(file.string() + ": no voice \"teacher\" for the grammar lessons");
    return it->second;
}

std::size_t samplesOf(double seconds) { return std::size_t(seconds * 44100.0 + 0.5); }
double secondsOf(std::size_t samples) { return double(samples) / 44100.0; }

std::string tenths(double seconds) {
    const long t = std::lround(seconds * 10);
    return std::to_string(t / 10) + "." + std::to_string(t % 10);
}

// Grows every pause towards `cap` (its own cap for repeated lines and for
// other lines), as far as `slack` allows, in equal shares.
void growPauses(std::vector<double>& pauses, const std::vector<bool>& repeats, double lineCap, double repeatCap,
                double& slack) {
    // Pauses that reach their cap leave part of their share for the next round. With 1.0 s of
    // slack and room for 0.2 s and 2 s, the first round adds 0.2 and 0.5, and the second gives the
    // other 0.3 to the second pause. Whatever is not taken stays in slack for the caller.
    for (int round = 0; round < 8 && slack > 1e-6; ++round) {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i + 1 < pauses.size(); ++i)
            if (pauses[i] < (repeats[i] ? repeatCap : lineCap) - 1e-9) open.push_back(i);
        if (open.empty()) return;
        const double share = slack / double(open.size());
        for (std::size_t i : open) {
            const double add = std::min(share, (repeats[i] ? repeatCap : lineCap) - pauses[i]);
            pauses[i] += add;
            slack -= add;
        }
    }
}

}  // namespace

std::string stretchName(const NarrationPlan& plan, const NarrationStretch& stretch) {
    if (plan.part == 1)
        return "grammar lesson " + std::to_string(plan.lesson) + ", page " + std::to_string(stretch.page);
    return "grammar " + plan.clip + ", section " + std::to_string(stretch.page - 1);
}

std::vector<NarrationPlan> narrationPlans() {
    std::vector<NarrationPlan> plans;
    for (std::string_view clip : content::names::narrationClips) {
        const std::size_t before = plans.size();
        for (const auto& board : L::boards)
            if (board.narration == clip) plans.push_back(boardPlan(board));
        for (std::size_t i = 0; i < L::spareNarrations.size(); ++i)
            if (L::spareNarrations[i].clip == clip) plans.push_back(sparePlan(L::spareNarrations[i], int(i) + 2));
        if (plans.size() != before + 1)
            throw std::runtime_error("narration \"" + std::string(clip) + "\" has no single layout");
    }
    return plans;
}

// Marks each 10 ms window as heard when its root mean square passes heardLevel, then measures the
// quiet ends and the speaking time from those marks. Samples after the last full window are not
// tested and count as quiet tail: 1000 samples give 2 windows and 118 left over.
HeardLine hearLine(const std::vector<float>& samples, bool repeat) {
    constexpr std::size_t window = 441;  // 10 ms
    HeardLine line;
    line.length = samples.size();
    line.repeat = repeat;
    std::vector<bool> heard;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0;
        for (std::size_t k = at; k < at + window; ++k) sum += double(samples[k]) * samples[k];
        heard.push_back(std::sqrt(sum / double(window)) > heardLevel);
    }
    const auto first = std::find(heard.begin(), heard.end(), true);
    if (first == heard.end()) {
        line.quietHead = line.length;
        return line;
    }
    const auto last = std::find(heard.rbegin(), heard.rend(), true).base();
    line.quietHead = std::size_t(first - heard.begin()) * window;
    line.quietTail = line.length - std::min(line.length, std::size_t(last - heard.begin()) * window);
    const std::size_t breathWindows = std::size_t(breath * 100);
    std::size_t spoken = 0, quiet = 0;
    for (auto it = first; it != last; ++it) {
        if (*it) {
            // A gap shorter than a breath counts as speech, a longer one does not. If
            // breathWindows were 20, runs of 30 and 20 windows would make 0.6 s with a gap of 10
            // between them, but 0.5 s with a gap of 25.
            spoken += 1 + (quiet < breathWindows ? quiet : 0);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    line.speaking = double(spoken) * 0.01;
    return line;
}

// Returns an empty string and fills laid when the lines fit; otherwise returns the reason and
// leaves laid untouched. It starts from the shortest allowed pauses and then shares out the spare
// time.
std::string layStretch(const NarrationStretch& stretch, const std::vector<HeardLine>& lines, LaidStretch& laid) {
    // 10 ms kept spare for rounding each pause to whole samples.
    const double room = double(stretch.end - stretchTail - stretch.first) / L::frameRate - pause::lead - 0.01;
    const double length = double(stretch.end - stretch.first) / L::frameRate;
    // The silence heard after line i, and the part of it that the line's own
    // quiet ends already make.
    std::vector<double> heard(lines.size(), 0.0), quiet(lines.size(), 0.0);
    std::vector<bool> repeats;
    double sound = 0, speaking = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sound += secondsOf(lines[i].length);
        speaking += lines[i].speaking;
        repeats.push_back(lines[i].repeat);
        if (i + 1 == lines.size()) break;
        quiet[i] = secondsOf(lines[i].quietTail + lines[i + 1].quietHead);
        // A repeat pause allows the learner the line's own speaking time plus 0.6 s, within the
        // limits: 1.5 s of speech asks for 2.1 s.
        const double wanted =
            lines[i].repeat ? std::clamp(0.6 + lines[i].speaking, pause::repeatLeast, pause::repeatMost) : pause::line;
        heard[i] = std::max(wanted, quiet[i]);
    }
    // Only the silence to be inserted is added, since the quiet ends are already part of sound.
    auto used = [&] {
        double u = sound;
        for (std::size_t i = 0; i < heard.size(); ++i) u += heard[i] - quiet[i];
        return u;
    };
    if (used() > room) return "the speech is " + tenths(used() - room) + " s too long for its " + tenths(length) + " s";
    double slack = room - used();
    // The order sets the priorities: comfortable pauses first, then a silent end up to
    // tailLongest, then pauses up to their longest.
    growPauses(heard, repeats, pause::lineComfortable, pause::repeatComfortable, slack);
    double tail = std::min(slack, pause::tailLongest);
    slack -= tail;
    growPauses(heard, repeats, pause::lineLongest, pause::repeatLongest, slack);
    // slack keeps its value here: the test below uses it to refuse a stretch with time left over,
    // and tail only serves that message.
    tail += slack;
    // A repeat pause counts as filled: the learner is speaking.
    double filled = speaking;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (repeats[i]) filled += std::min(heard[i], pause::repeatLongest);
    if (slack > 1e-6)
        return "the speech is " + tenths(slack) + " s too short for its " + tenths(length) + " s (a silent end of " +
               tenths(tail) + " s)";
    // Stretches no longer than fillAbove are exempt. With a share of 0.5, a 20 s stretch filled
    // for 8 s would be reported as 2.0 s too short and 40 % filled.
    if (length > fillAbove && filled < fillShare * length)
        return "the speech is " + tenths(fillShare * length - filled) + " s too short for its " + tenths(length) +
               " s (speech and repeating fill " + std::to_string(int(100 * filled / length)) + " %)";
    laid.starts.clear();
    laid.pauses.clear();
    std::size_t at = samplesOf(pause::lead);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the inserted part is stored, as the recorded quiet comes with the samples. Each
        // rounding may add up to half a sample, which the 10 ms (441 samples) kept out of room
        // absorbs.
        const std::size_t pause = samplesOf(std::max(0.0, heard[i] - quiet[i]));
        laid.starts.push_back(at);
        laid.pauses.push_back(pause);
        at += lines[i].length + pause;
    }
    return {};
}

std::vector<float> layNarration(const NarrationPlan& plan, const std::vector<std::vector<std::vector<float>>>& lines,
                                const std::vector<LaidStretch>& laid) {
    if (lines.size() != plan.stretches.size() || laid.size() != plan.stretches.size())
        throw std::runtime_error("narration \"" + plan.clip + "\": " + std::to_string(lines.size()) +
                                 " stretches of speech for " + std::to_string(plan.stretches.size()) + " pages");
    // Covers firstSpokenFrame to the last frame inclusive, so 400 frames give 399 frames of
    // samples. It starts as silence, and pauses and tails are simply the parts no line is copied
    // into.
    std::vector<float> out(std::size_t(plan.frames - firstSpokenFrame + 1) * samplesPerFrame, 0.0f);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& s = plan.stretches[i];
        const std::size_t at = std::size_t(s.first - firstSpokenFrame) * samplesPerFrame;
        const std::size_t end = std::size_t(s.end - stretchTail - firstSpokenFrame) * samplesPerFrame;
        for (std::size_t k = 0; k < lines[i].size(); ++k) {
            const std::size_t from = at + laid[i].starts.at(k);
            // Tested before copying, so a line can neither reach into the silent tail nor write
            // past the buffer.
            if (from + lines[i][k].size() > end)
                throw std::runtime_error(stretchName(plan, s) + ": a line runs past the page's stretch");
            std::copy(lines[i][k].begin(), lines[i][k].end(), out.begin() + long(from));
        }
    }
    return out;
}

namespace {

// The lines each stretch of a clip speaks: a board's pages in order, or the
// sections of a spare clip's review.
const std::vector<SpokenLine>& linesOf(const GrammarCourse& grammar, const NarrationPlan& plan, std::size_t stretch) {
    // Stretch 0 is page 2, which is also pages[0], so the index needs no shift. The reference
    // points into grammar and lasts only as long as it does.
    if (plan.part == 1) return grammar.lessons.at(std::size_t(plan.lesson - 1)).pages.at(stretch).narration;
    for (const auto& review : grammar.reviews)
        if (review.clip == plan.clip) return review.sections.at(stretch);
    throw std::runtime_error("narration \"" + plan.clip + "\" has no review");
}

}  // namespace

void buildNarration(BuildContext& ctx, const GrammarCourse& grammar) {
    const auto plans = narrationPlans();
    const Voice voice = teacherVoice(ctx);
    std::vector<SpeechJob> jobs;
    for (const auto& plan : plans)
        for (std::size_t i = 0; i < plan.stretches.size(); ++i)
            for (const auto& line : linesOf(grammar, plan, i)) jobs.push_back(SpeechJob{line.text, voice, {}});
    BatchStats stats;
    const auto spoken = synthesizeAll(jobs, ctx.options.cacheFolder, ctx.options.threads, &stats);
    std::cout << "coursec: grammar narration: " << stats.synthesised << " synthesised, " << stats.fromCache
              << " from the cache\n";

    // Every stretch is laid before any fault is told, so that one build
    // names every page whose speech must change.
    std::vector<std::vector<std::vector<std::vector<float>>>> clipLines(plans.size());
    std::vector<std::vector<LaidStretch>> clipLaid(plans.size());
    std::string faults;
    std::size_t next = 0;
    for (std::size_t c = 0; c < plans.size(); ++c) {
        const auto& plan = plans[c];
        for (std::size_t i = 0; i < plan.stretches.size(); ++i) {
            const auto& lines = linesOf(grammar, plan, i);
            std::vector<std::vector<float>> samples;
            std::vector<HeardLine> heard;
            for (const auto& line : lines) {
                samples.push_back(spoken[next++]);
                heard.push_back(hearLine(samples.back(), line.repeat));
            }
            LaidStretch laid;
            const std::string fault = layStretch(plan.stretches[i], heard, laid);
            if (!fault.empty()) faults += "\n  " + stretchName(plan, plan.stretches[i]) + ": " + fault;
            clipLines[c].push_back(std::move(samples));
            clipLaid[c].push_back(std::move(laid));
        }
    }
    if (!faults.empty()) throw std::runtime_error("the grammar narration does not fit its pages:" + faults);

    auto& container = ctx.library.symbol(narrationsSymbol, 1);
    for (std::size_t c = 0; c < plans.size(); ++c) {
        const auto& plan = plans[c];
        const std::string sound =
            ctx.sounds.add("grammar." + plan.clip, layNarration(plan, clipLines[c], clipLaid[c]), narrationOggQuality);
        const std::string symbol = "grammar.narration." + plan.clip;
        auto& s = ctx.library.symbol(symbol, plan.frames);
        // The sound must start on the frame that layNarration took as sample 0, or all speech
        // would shift against the page changes.
        s.sound(sound, firstSpokenFrame, plan.frames);
        for (int f : plan.advance) s.mark(std::string(L::advanceMark), f);
        for (const auto& [label, frame] : plan.labels) s.label(label, frame);
        container.child(plan.clip, symbol, 1, 1);
    }
}

}  // namespace coursec::grammar
