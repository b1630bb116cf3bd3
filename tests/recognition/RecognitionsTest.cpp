// The worker thread: takes handed over come back with their own verdicts,
// each once; a forgotten take never comes back.

#include <gtest/gtest.h>

#include "SentenceTakes.h"
#include "content/Package.h"
#include "recognition/Recognitions.h"

namespace {

using recognition::Heard;

// Three takes are handed in and one is forgotten before the wait, so collecting by ticket must
// tell them apart.
TEST(Recognitions, VerdictsComeBackByTicketOnceEachAndNotForForgottenTakes) {
    const auto library = content::loadPackage(COURSE_TEST_PACKAGE);
    const auto spoken = recognitiontest::sentenceTake(*library, 2);
    recognition::Recognitions recognitions;
    const auto words = recognition::lineWords(spoken.text);
    const auto heardTicket = recognitions.submit(spoken.samples, words);
    // The same speech as the first take: it would earn a verdict if it were not forgotten, so an
    // empty answer can't come from its content.
    const auto forgotten = recognitions.submit(spoken.samples, words);
    // One second of silence at 44.1 kHz.
    const auto silentTicket = recognitions.submit(std::vector<float>(44100, 0.0f), words);
    recognitions.forget(forgotten);
    recognitions.waitIdle();

    const auto heard = recognitions.collect(heardTicket);
    const auto silent = recognitions.collect(silentTicket);
    // Both results are dereferenced below, so the test must stop here if either is empty.
    ASSERT_TRUE(heard && silent);
    ASSERT_EQ(heard->size(), words.size());
    // Asks for no No rather than for Yes throughout, which leaves room for words that were not
    // judged; the silent take is held to no Yes in the same way.
    EXPECT_EQ(std::count(heard->begin(), heard->end(), Heard::No), 0);
    EXPECT_EQ(std::count(silent->begin(), silent->end(), Heard::Yes), 0);
    EXPECT_FALSE(recognitions.collect(heardTicket)) << "handed out twice";
    EXPECT_FALSE(recognitions.collect(forgotten));
}

}  // namespace
