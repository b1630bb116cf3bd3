/*
 * Runs batches of speech jobs through synthesizeAll and checks the samples together with the
 * counts in BatchStats. A job's sound comes from a recording, from the cache or from the
 * synthesiser, and the counts tell which. Most tests start from the same five-sentence
 * conversation and change single jobs by index. An empty cache path runs a batch without a cache,
 * so tests that count cached results pass the fixture's folder and run the batch twice.
 */
#include "tools/coursec/audio/SpeechBatch.h"

#include "SignalProbe.h"
#include "TestFiles.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/SpeechCache.h"
#include "tools/coursec/audio/SpeechShaping.h"
#include "tools/coursec/audio/SpeechSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace coursec {
namespace {

// Five different sentences without recordings. Tests address them by position and count on there
// being no repeats, so changing the list means checking the indices and expected counts below.
std::vector<SpeechJob> conversation() {
    return {
        {"Hello, my name is Anna.", {"slt", 0.89}, std::nullopt},
        {"Nice to meet you, Anna.", {"bdl", 0.89}, std::nullopt},
        {"Where are you from?", {"slt", 0.89}, std::nullopt},
        {"I am from a small town by the sea.", {"awb", 0.89}, std::nullopt},
        {"That sounds lovely.", {"kal16", 0.89}, std::nullopt},
    };
}

// GoogleTest builds a new fixture for each test, so no cache entries carry over. The cache path is
// derived from the folder, which therefore has to be declared first.
class SpeechBatchTest : public testing::Test {
protected:
    test::ScratchFolder folder;
    std::filesystem::path cache = folder / "cache";
};

TEST_F(SpeechBatchTest, ParallelWorkersGiveTheSerialResultsInJobOrder) {
    const std::vector<SpeechJob> jobs = conversation();
    // Three workers for five jobs means that jobs may finish out of order, yet result i must still
    // belong to job i.
    const auto parallel = synthesizeAll(jobs, {}, 3);
    ASSERT_EQ(parallel.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        EXPECT_EQ(parallel[i], synthesize(jobs[i].text, jobs[i].voice)) << "job " << i;
}

TEST_F(SpeechBatchTest, CacheReturnsIdenticalSamplesWithoutSynthesising) {
    const std::vector<SpeechJob> jobs = conversation();
    BatchStats first;
    const auto made = synthesizeAll(jobs, cache, 2, &first);
    EXPECT_EQ(first.synthesised, jobs.size());
    EXPECT_EQ(first.fromCache, 0u);

    BatchStats second;
    // The comparison is exact, so storing a sound in the cache and loading it again must not alter
    // a single sample.
    EXPECT_EQ(synthesizeAll(jobs, cache, 2, &second), made);
    EXPECT_EQ(second.synthesised, 0u);
    EXPECT_EQ(second.fromCache, jobs.size());
}

TEST_F(SpeechBatchTest, OneChangedSentenceIsTheOnlyOneSynthesisedAgain) {
    std::vector<SpeechJob> jobs = conversation();
    const auto before = synthesizeAll(jobs, cache, 2);
    jobs[2].text = "Where do you live?";
    jobs[4].voice.rate = 0.8;  // a changed rate counts as a changed sentence
    // The slow rate shapes only the slow take, so the normal one stays cached.
    jobs[1].voice.slowRate = 0.6;
    BatchStats stats;
    const auto after = synthesizeAll(jobs, cache, 2, &stats);
    // Jobs 2 and 4 are made again; 0, 1 and 3 come from the cache. Job 1 shows that slowRate does
    // not take part in finding an entry.
    EXPECT_EQ(stats.synthesised, 2u);
    EXPECT_EQ(stats.fromCache, 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[2], before[2]);
    // The rate fell from 0.89 to 0.8, and slower speech takes more samples.
    EXPECT_GT(after[4].size(), before[4].size());
}

TEST_F(SpeechBatchTest, DamagedCacheEntryIsMadeAgain) {
    const std::vector<SpeechJob> jobs = conversation();
    const auto made = synthesizeAll(jobs, cache, 1);
    const auto entry = SpeechCache(cache).entryPath(jobs[1].text, jobs[1].voice);
    // The entry still exists but its last six bytes are gone. It has to be noticed and made again,
    // not returned short or reported as an error.
    std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 6);

    BatchStats stats;
    EXPECT_EQ(synthesizeAll(jobs, cache, 1, &stats), made);
    EXPECT_EQ(stats.synthesised, 1u);
}

TEST_F(SpeechBatchTest, RepeatedSentenceIsSynthesisedOnce) {
    std::vector<SpeechJob> jobs = conversation();
    jobs.push_back(jobs[0]);
    jobs.push_back(jobs[0]);
    BatchStats stats;
    const auto made = synthesizeAll(jobs, {}, 4, &stats);
    // Seven jobs hold five different sentences. No cache is in use, so the repeats must be
    // recognised within the batch itself.
    EXPECT_EQ(stats.synthesised, jobs.size() - 2);
    EXPECT_EQ(made[5], made[0]);
    EXPECT_EQ(made[6], made[0]);
}

TEST_F(SpeechBatchTest, RecordingReplacesTheVoiceResampledAndLevelled) {
    // A 0.8 s "recording" at 22050 Hz, quiet, with silence around it.
    std::vector<float> take(22050 * 2, 0.0f);
    // The tone starts after half a second and lasts 17640 samples, which is 0.8 s at 22050 Hz.
    for (std::size_t n = 11025; n < 11025 + 17640; ++n)
        take[n] = static_cast<float>(0.05 * std::sin(2 * std::numbers::pi * 220.0 * static_cast<double>(n) / 22050));
    const auto path = folder / "anna.wav";
    test::writeFile(path, test::wavBytes({1, 16, 1, 22050}, take));

    std::vector<SpeechJob> jobs = conversation();
    jobs[0].recording = path;
    BatchStats stats;
    const auto made = synthesizeAll(jobs, cache, 2, &stats);
    EXPECT_EQ(stats.recorded, 1u);
    EXPECT_EQ(stats.synthesised, jobs.size() - 1);

    const std::vector<float>& recorded = made[0];
    // The silence around the tone is trimmed and replaced by the standard padding at both ends.
    // The tone itself becomes 35280 samples at 44100 Hz, and the tolerance is about 9 ms.
    EXPECT_NEAR(static_cast<double>(recorded.size()), 0.8 * 44100 + 2 * kSpeechPadSeconds * 44100, 400);
    EXPECT_NEAR(activeRmsDbfs(recorded), kSpeechActiveRmsDbfs, 1.0);
    // A recording must not be stored under the sentence's cache entry, or a later batch without
    // the recording would get it in place of the voice.
    EXPECT_FALSE(std::filesystem::exists(SpeechCache(cache).entryPath(jobs[0].text, jobs[0].voice)));
}

// The slow take of a recorded sentence: longer by the stretch, at the
// recording's own pitch (a resampled tone would drop to 220 / 1.3 Hz).
TEST_F(SpeechBatchTest, StretchedRecordingIsLongerAtTheSamePitch) {
    std::vector<float> take(44100, 0.0f);
    for (std::size_t n = 4410; n < 4410 + 35280; ++n)
        take[n] = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * 220.0 * static_cast<double>(n) / 44100));
    const auto path = folder / "tone.wav";
    test::writeFile(path, test::wavBytes({1, 16, 1, 44100}, take));

    std::vector<SpeechJob> jobs = conversation();
    jobs[0].recording = path;
    jobs[0].recordingStretch = 1.3;
    // The same recording without a stretch serves as the reference for the length.
    jobs[1].recording = path;
    const auto made = synthesizeAll(jobs, {}, 2);
    const double pad = 2 * kSpeechPadSeconds * 44100;
    // The padding is not stretched, so it is taken off both lengths first; left in, it would pull
    // the ratio towards 1.
    EXPECT_NEAR((static_cast<double>(made[0].size()) - pad) / (static_cast<double>(made[1].size()) - pad), 1.3, 0.05);
    // The middle third keeps clear of the padding and of the tone's edges.
    const std::span<const float> middle(made[0].data() + made[0].size() / 3, made[0].size() / 3);
    EXPECT_NEAR(test::toneFrequency(middle), 220, 4);
    EXPECT_NEAR(activeRmsDbfs(made[0]), kSpeechActiveRmsDbfs, 1.0);
}

TEST_F(SpeechBatchTest, BadJobsNameTheSentenceOrRecording) {
    std::vector<SpeechJob> jobs = conversation();
    jobs[3].voice.voice = "robot";
    try {
        synthesizeAll(jobs, cache, 2);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        // The failure happens inside a batch, so the message needs the sentence as well as the
        // cause to show which job to correct.
        EXPECT_NE(std::string(error.what()).find("I am from a small town"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("unknown voice 'robot'"), std::string::npos) << error.what();
    }

    // Starting from a new conversation removes the bad voice, leaving the absent recording as the
    // sole problem.
    jobs = conversation();
    jobs[1].recording = folder / "nobody.wav";
    EXPECT_THROW(
        {
            try {
                synthesizeAll(jobs, cache, 2);
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("nobody.wav"), std::string::npos) << error.what();
                // Rethrowing lets EXPECT_THROW check the exception type after the message has been
                // examined here.
                throw;
            }
        },
        std::runtime_error);

    jobs = conversation();
    // Text of nothing but a space is an error for the batch, not a job that yields an empty sound.
    jobs[2].text = " ";
    EXPECT_THROW(synthesizeAll(jobs, cache, 2), std::runtime_error);
}

TEST_F(SpeechBatchTest, UnusableCacheFolderIsAnError) {
    // A regular file already occupies the cache path, so no folder can be made there. The batch
    // has to fail instead of quietly going on without a cache.
    test::writeFile(folder / "file", "x");
    EXPECT_THROW(synthesizeAll(conversation(), folder / "file", 2), std::runtime_error);
}

}  // namespace
}  // namespace coursec
