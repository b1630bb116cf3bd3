// The recogniser on the course's own speech: the share of a line's words it
// hears in a take of that line as the course speaks it, in the same take
// under noise, in silence and in a take of another sentence.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "SentenceTakes.h"
#include "content/Layouts.h"
#include "content/Package.h"
#include "recognition/Recogniser.h"

namespace {

using recognition::Heard;
using recognitiontest::SentenceTake;

const clips::Library& package() {
    static std::shared_ptr<const clips::Library> library = content::loadPackage(COURSE_TEST_PACKAGE);
    return *library;
}

// Every fifth page: every lesson, every voice, short lines and long.
std::vector<int> sampledPages() {
    std::vector<int> pages;
    for (int page = 3; page <= content::layout::strip::pages; page += 5) pages.push_back(page);
    return pages;
}

struct Tally {
    int heard = 0, judged = 0, notJudged = 0;
    double share() const { return judged ? double(heard) / judged : 0; }
};

struct Condition {
    const char* name;
    // The take the learner gives for the line of `own`.
    std::function<std::vector<float>(const SentenceTake& own, const SentenceTake& other)> take;
    double atLeast, atMost;
};

TEST(WordsHeard, ShareOfTheLinesWordsHeardInEachKindOfTake) {
    recognition::Recogniser recogniser;
    const auto pages = sampledPages();
    std::vector<SentenceTake> takes;
    for (int page : pages) takes.push_back(recognitiontest::sentenceTake(package(), page));

    const Condition conditions[] = {
        {"the line as the course speaks it", [](const SentenceTake& own, const SentenceTake&) { return own.samples; },
         0.90, 1.0},
        {"the line under white noise at 10 dB SNR",
         [](const SentenceTake& own, const SentenceTake&) { return recognitiontest::withNoise(own.samples, 10); }, 0.5,
         1.0},
        {"the first half of the line, then silence",
         [](const SentenceTake& own, const SentenceTake&) {
             std::vector<float> half(own.samples.begin(), own.samples.begin() + std::ptrdiff_t(own.samples.size() / 2));
             half.resize(own.samples.size(), 0.0f);
             return half;
         },
         0.25, 0.75},
        {"three seconds of silence",
         [](const SentenceTake&, const SentenceTake&) { return std::vector<float>(3 * 44100, 0.0f); }, 0.0, 0.1},
        {"another sentence of the course", [](const SentenceTake&, const SentenceTake& other) { return other.samples; },
         0.0, 0.4},
    };
    for (const Condition& condition : conditions) {
        Tally tally;
        for (std::size_t i = 0; i < takes.size(); ++i) {
            const SentenceTake& own = takes[i];
            const SentenceTake& other = takes[(i + takes.size() / 2) % takes.size()];
            const auto words = recognition::lineWords(own.text);
            for (Heard verdict : recogniser.hear(condition.take(own, other), words)) {
                if (verdict == Heard::NotJudged) ++tally.notJudged;
                else ++tally.judged, tally.heard += verdict == Heard::Yes;
            }
        }
        std::cout << "words heard, " << condition.name << ": " << tally.heard << " of " << tally.judged << " ("
                  << int(tally.share() * 1000 + 0.5) / 10.0 << " %), " << tally.notJudged << " words not judged, over "
                  << takes.size() << " lines\n";
        EXPECT_GE(tally.share(), condition.atLeast) << condition.name;
        EXPECT_LE(tally.share(), condition.atMost) << condition.name;
    }
}

}  // namespace
