/*
 * Turns the fixed page-advance frames of the lesson boards and spare clips into narration plans,
 * and each plan into one sound and one clip. A plan cuts its timeline into stretches, one per
 * page. Each stretch gets a placeholder sentence, all sentences are synthesised in one batch, and
 * the results are laid back at their stretches' sample positions. The batch is a flat list, so
 * plans and stretches must be walked in the same order when it is filled and when it is read back.
 * A page without room, or a clip without exactly one layout, stops the build with an exception.
 */
#include "tools/coursec/build/GrammarNarration.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/audio/OggVorbis.h"
#include "tools/coursec/audio/SpeechBatch.h"
#include "tools/coursec/audio/VoiceTable.h"
#include "tools/coursec/build/GrammarParts.h"

namespace coursec::grammar {

namespace L = content::layout;

namespace {

// The voice a speech job is spoken in, as the sound library names it.
using Voice = decltype(SpeechJob::voice);

// Whole samples per frame at 44100 a second. The division drops any remainder, so a frame rate
// that does not divide 44100 would let the speech drift ahead of the frames.
constexpr int samplesPerFrame = 44100 / L::frameRate;
constexpr int firstSpokenFrame = 2;
// The placeholder is a quiet voice, well under the conversation's speech.
constexpr float placeholderGain = 0.5f;

// Page p's stretch runs from just after the advance frame that brings p in
// to the next advance frame; page 2's from the first spoken frame.
std::vector<NarrationStretch> stretchesOf(const NarrationPlan& plan) {
    std::vector<NarrationStretch> out;
    // N advance frames make N + 1 stretches. With advances at 100 and 200 in a clip of 300 frames,
    // page 2 gets 2 to 100, page 3 gets 104 to 200 and page 4 gets 204 to 300.
    for (std::size_t i = 0; i <= plan.advance.size(); ++i) {
        NarrationStretch s;
        s.page = int(i) + 2;
        s.first = i == 0 ? firstSpokenFrame : plan.advance[i - 1] + labelDelay;
        s.end = i < plan.advance.size() ? plan.advance[i] : plan.frames;
        // Leaves at least one frame for speech and so also catches repeated or descending advance
        // frames. layNarration turns these differences into unsigned sizes and needs them
        // positive.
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
    // Page 2 needs no advance frame, so a board of 5 pages has 3 of them, and the first label
    // belongs to page 3.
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
    // A zero in the list is an unused slot, not a frame.
    for (int f : spare.advance)
        if (f) plan.advance.push_back(f);
    plan.stretches = stretchesOf(plan);
    return plan;
}

Voice placeholderVoice(const BuildContext& ctx) {
    const auto voices = ctx.options.courseFolder / "voices.json";
    if (std::filesystem::exists(voices)) {
        const auto table = loadVoices(voices);
        if (auto it = table.find("opening"); it != table.end()) return it->second;
    }
    return Voice{"clb", 0.89, 0};
}

}  // namespace

std::vector<NarrationPlan> narrationPlans() {
    std::vector<NarrationPlan> plans;
    for (std::string_view clip : content::names::narrationClips) {
        const std::size_t before = plans.size();
        for (const auto& board : L::boards)
            if (board.narration == clip) plans.push_back(boardPlan(board));
        for (std::size_t i = 0; i < L::spareNarrations.size(); ++i)
            if (L::spareNarrations[i].clip == clip) plans.push_back(sparePlan(L::spareNarrations[i], int(i) + 2));
        // Exactly one board or spare clip must carry the name: none and two both fail here.
        if (plans.size() != before + 1)
            throw std::runtime_error("narration \"" + std::string(clip) + "\" has no single layout");
    }
    return plans;
}

std::string placeholderLine(const NarrationPlan& plan, const NarrationStretch& stretch) {
    const std::string lesson = "Grammar lesson " + std::to_string(plan.lesson);
    if (plan.part == 1) return lesson + ", page " + std::to_string(stretch.page) + ".";
    // Stretch pages count from 2, so the first stretch of a spare part is spoken as section 1.
    return lesson + ", part " + std::to_string(plan.part) + ", section " + std::to_string(stretch.page - 1) + ".";
}

std::vector<float> layNarration(const NarrationPlan& plan, const std::vector<std::vector<float>>& speech, float gain) {
    if (speech.size() != plan.stretches.size())
        throw std::runtime_error("narration \"" + plan.clip + "\": " + std::to_string(speech.size()) +
                                 " pieces of speech for " + std::to_string(plan.stretches.size()) + " pages");
    // Sample 0 is the start of frame 2 and the final frame counts too, so a clip of 100 frames
    // gets 99 frames of samples. Whatever no speech covers stays silent.
    std::vector<float> out(std::size_t(plan.frames - firstSpokenFrame + 1) * samplesPerFrame, 0.0f);
    constexpr std::size_t fadeSamples = 882;  // 20 ms: a cut without a click
    for (std::size_t i = 0; i < speech.size(); ++i) {
        const auto& s = plan.stretches[i];
        const std::size_t at = std::size_t(s.first - firstSpokenFrame) * samplesPerFrame;
        const std::size_t room = std::size_t(s.end - stretchTail - s.first) * samplesPerFrame;
        const std::size_t n = std::min(room, speech[i].size());
        const bool cut = n < speech[i].size();
        for (std::size_t k = 0; k < n; ++k) {
            float v = speech[i][k] * gain;
            // Only speech that is too long fades: the factor is 1 at 882 samples before the cut
            // and 1/882 on the last sample kept.
            if (cut && n - k <= fadeSamples) v *= float(n - k) / float(fadeSamples);
            out[at + k] = v;
        }
    }
    return out;
}

void buildNarration(BuildContext& ctx) {
    const auto plans = narrationPlans();
    const Voice voice = placeholderVoice(ctx);
    std::vector<SpeechJob> jobs;
    for (const auto& plan : plans)
        for (const auto& stretch : plan.stretches) jobs.push_back(SpeechJob{placeholderLine(plan, stretch), voice, {}});
    const auto spoken = synthesizeAll(jobs, ctx.options.cacheFolder, ctx.options.threads);

    auto& container = ctx.library.symbol(narrationsSymbol, 1);
    std::size_t next = 0;
    for (const auto& plan : plans) {
        // Takes this plan's share of the flat batch; next must move on by exactly the number of
        // its stretches, or later clips would speak another clip's lines.
        std::vector<std::vector<float>> speech(spoken.begin() + long(next),
                                               spoken.begin() + long(next + plan.stretches.size()));
        next += plan.stretches.size();
        const std::string sound =
            ctx.sounds.add("grammar." + plan.clip, layNarration(plan, speech, placeholderGain), kSpeechOggQuality);
        const std::string symbol = "grammar.narration." + plan.clip;
        auto& s = ctx.library.symbol(symbol, plan.frames);
        // The sound starts on frame 2 because its first sample was laid for that frame; another
        // start would shift the speech against the advance marks.
        s.sound(sound, firstSpokenFrame, plan.frames);
        for (int f : plan.advance) s.mark(std::string(L::advanceMark), f);
        for (const auto& [label, frame] : plan.labels) s.label(label, frame);
        container.child(plan.clip, symbol, 1, 1);
    }
}

}  // namespace coursec::grammar
