#include "recognition/Recogniser.h"

#include "recognition/SphinxLibrary.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace recognition {

namespace {

constexpr double takeRate = 44100, modelRate = 16000;
// Silence laid either side of the take, so that a word cut at the take's
// edge still has the pause before it that the model expects.
constexpr std::size_t padSamples = 4000;

// Short, common words that compete with the line's own: whatever the learner
// says that is not the line, or noise, is matched to these instead. Between
// them they cover the vowels and most consonants of English.
constexpr const char* otherWords[] = {
    "a",    "the",  "and",  "but",   "of",   "to",   "in",  "on",   "at",    "it",   "is",    "was",
    "he",   "she",  "we",   "they",  "oh",   "uh",   "um",  "ah",   "yes",   "no",   "so",    "well",
    "now",  "then", "what", "who",   "how",  "why",  "see", "go",   "get",   "got",  "come",  "look",
    "good", "bad",  "big",  "red",   "hot",  "cat",  "dog", "box",  "bed",   "sun",  "cup",   "pen",
    "fish", "ship", "shop", "chair", "jam",  "joy",  "van", "zoo",  "thing", "this", "there", "where",
    "when", "very", "many", "more",  "four", "five", "six", "nine", "ten",   "hmm",  "huh",   "mm",
};

std::vector<std::int16_t> modelSamples(std::span<const float> take) {
    std::vector<float> resampled(std::size_t(double(take.size()) * modelRate / takeRate) + 16);
    SRC_DATA data{};
    data.data_in = take.data();
    data.input_frames = long(take.size());
    data.data_out = resampled.data();
    data.output_frames = long(resampled.size());
    data.src_ratio = modelRate / takeRate;
    if (!take.empty() && src_simple(&data, SRC_SINC_FASTEST, 1) == 0)
        resampled.resize(std::size_t(data.output_frames_gen));
    else resampled.clear();
    std::vector<std::int16_t> pcm(resampled.size() + 2 * padSamples, 0);
    for (std::size_t i = 0; i < resampled.size(); ++i)
        pcm[padSamples + i] = std::int16_t(std::lround(std::clamp(resampled[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

// The grammar's name for the word in slot `slot`: the same pronunciation
// under a name of its own, so that the hypothesis says which slot matched.
std::string slotWord(std::size_t slot, const std::string& spoken) { return "w" + std::to_string(slot) + "-" + spoken; }

std::set<std::string> ownWords(const std::vector<LineWord>& words) {
    std::set<std::string> own;
    for (const auto& word : words)
        for (const auto& spoken : word.spoken) own.insert(spoken);
    return own;
}

// The odds the grammar gives, measured on the course's own sentences: a
// word of the line may be skipped at 1 in 10, and any other word costs
// 1e-10 over the loop of them, so that the line's words win wherever they
// were said and the others soak up the rest.
constexpr double skipOdds = 0.1, otherWordOdds = 1e-10;
// The decoder's weight of the grammar against the acoustics.
constexpr float grammarWeight = 7.5f;

}  // namespace

struct Recogniser::Decoder {
    const SphinxLibrary& sphinx = sphinxLibrary();
    ps_decoder_t* ps = nullptr;
    std::set<std::string> added;
    ~Decoder() {
        if (ps) sphinx.ps_free(ps);
    }
};

Recogniser::Recogniser() : decoder_(std::make_unique<Decoder>()) {
    const SphinxLibrary& sphinx = decoder_->sphinx;
    cmd_ln_t* config = sphinx.cmd_ln_init(nullptr, sphinx.ps_args(), TRUE,                       //
                                          "-hmm", RECOGNITION_MODEL_DIR "/en-us",                //
                                          "-dict", RECOGNITION_MODEL_DIR "/cmudict-en-us.dict",  //
                                          "-logfn", "/dev/null", nullptr);
    if (config) decoder_->ps = sphinx.ps_init(config);
    sphinx.cmd_ln_free_r(config);
    if (!decoder_->ps)
        throw RecogniserError("the speech recogniser cannot load its US English model from " RECOGNITION_MODEL_DIR
                              " (is pocketsphinx-en-us installed?)");
}

Recogniser::~Recogniser() = default;

// A chain of states, one step per slot: the slot's word or nothing moves
// on; other words loop on every state.
bool Recogniser::listenFor(const std::vector<std::string>& slots, const std::set<std::string>& own) {
    const SphinxLibrary& sphinx = decoder_->sphinx;
    ps_decoder_t* ps = decoder_->ps;
    logmath_t* log = sphinx.ps_get_logmath(ps);
    const int steps = int(slots.size());
    fsg_model_t* fsg = sphinx.fsg_model_init("line", log, grammarWeight, steps + 1);
    fsg->start_state = 0;
    fsg->final_state = steps;
    for (int k = 0; k < steps; ++k) {
        sphinx.fsg_model_trans_add(fsg, k, k + 1, sphinx.logmath_log(log, 1.0),
                                   sphinx.fsg_model_word_add(fsg, slots[std::size_t(k)].c_str()));
        sphinx.fsg_model_null_trans_add(fsg, k, k + 1, sphinx.logmath_log(log, skipOdds));
    }
    std::vector<const char*> others;
    for (const char* word : otherWords)
        if (!own.count(word) && knows(word)) others.push_back(word);
    const int otherLog = sphinx.logmath_log(log, otherWordOdds / double(std::max<std::size_t>(others.size(), 1)));
    for (int k = 0; k <= steps; ++k)
        for (const char* word : others)
            sphinx.fsg_model_trans_add(fsg, k, k, otherLog, sphinx.fsg_model_word_add(fsg, word));
    // The decoder follows one null transition at a time; the closure lets
    // it skip any run of the line's words at once (the end of a line left
    // unsaid, say).
    glist_t closure = sphinx.fsg_model_null_trans_closure(fsg, nullptr);
    sphinx.glist_free(closure);
    const bool set = sphinx.ps_set_fsg(ps, "line", fsg) >= 0 && sphinx.ps_set_search(ps, "line") >= 0;
    sphinx.fsg_model_free(fsg);
    return set;
}

bool Recogniser::knows(const std::string& spoken) {
    const SphinxLibrary& sphinx = decoder_->sphinx;
    char* phones = sphinx.ps_lookup_word(decoder_->ps, spoken.c_str());
    const bool known = phones != nullptr;
    sphinx.ckd_free(phones);
    return known;
}

std::vector<Heard> Recogniser::hear(std::span<const float> take, const std::vector<LineWord>& words) {
    const SphinxLibrary& sphinx = decoder_->sphinx;
    ps_decoder_t* ps = decoder_->ps;
    // Slots: the line's spoken words in order, each tied to its written word.
    std::vector<std::size_t> owner;
    std::vector<std::string> slots;
    std::vector<Heard> verdicts(words.size(), Heard::No);
    for (std::size_t w = 0; w < words.size(); ++w) {
        bool judged = !words[w].spoken.empty();
        for (const auto& spoken : words[w].spoken) judged = judged && knows(spoken);
        if (!judged) {
            verdicts[w] = Heard::NotJudged;
            continue;
        }
        for (const auto& spoken : words[w].spoken) {
            const std::string name = slotWord(slots.size(), spoken);
            if (decoder_->added.insert(name).second) {
                char* phones = sphinx.ps_lookup_word(ps, spoken.c_str());
                sphinx.ps_add_word(ps, name.c_str(), phones, TRUE);
                sphinx.ckd_free(phones);
            }
            owner.push_back(w);
            slots.push_back(name);
        }
    }
    if (slots.empty()) return verdicts;

    if (!listenFor(slots, ownWords(words))) return verdicts;

    const std::vector<std::int16_t> pcm = modelSamples(take);
    sphinx.ps_start_utt(ps);
    sphinx.ps_process_raw(ps, pcm.data(), pcm.size(), FALSE, TRUE);
    sphinx.ps_end_utt(ps);
    std::vector<bool> matched(slots.size(), false);
    for (ps_seg_t* seg = sphinx.ps_seg_iter(ps); seg; seg = sphinx.ps_seg_next(seg)) {
        const auto it = std::find(slots.begin(), slots.end(), sphinx.ps_seg_word(seg));
        if (it != slots.end()) matched[std::size_t(it - slots.begin())] = true;
    }
    // A written word is heard when every word spoken in it was.
    for (std::size_t w = 0; w < words.size(); ++w)
        if (verdicts[w] == Heard::No) verdicts[w] = Heard::Yes;
    for (std::size_t s = 0; s < slots.size(); ++s)
        if (!matched[s]) verdicts[owner[s]] = Heard::No;
    return verdicts;
}

}  // namespace recognition
