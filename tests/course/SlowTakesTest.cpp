// The slow take of every sentence, as the package carries it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CourseRun.h"
#include "platform/clips/Library.h"

namespace coursetest {
namespace {

namespace L = content::layout;

const clips::SoundInfo* soundNamed(const clips::Library& lib, const std::string& name) {
    auto found =
        std::find_if(lib.sounds.begin(), lib.sounds.end(), [&](const clips::SoundInfo& s) { return s.name == name; });
    return found == lib.sounds.end() ? nullptr : &*found;
}

// A sound of its own for each sentence, in the package's sounds folder, on
// no timeline but the slow voices that shadowing plays on request, and
// longer than the stretch its sentence takes on its track.
TEST(SlowTakes, EverySentenceHasItsSlowSoundOnNoTimeline) {
    const auto lib = package();
    CourseRun course;
    for (int page = 1; page <= L::strip::pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const clips::SoundInfo* slow = soundNamed(*lib, L::slowSentenceSound(page));
        ASSERT_NE(slow, nullptr);
        EXPECT_EQ(std::filesystem::path(slow->file).filename(), "s" + std::to_string(page) + ".slow.ogg");
        EXPECT_TRUE(std::filesystem::is_regular_file(slow->file));
        const auto span = course.span(page);
        // The track's stretch is the speech plus a 0.3 s tail.
        const std::int64_t normal = std::int64_t(span.cueFrame - span.labelFrame) * 1470 - 13230;
        EXPECT_GT(slow->sampleCount, normal);
    }
    for (std::size_t index = 0; index < lib->sounds.size(); ++index) {
        if (lib->sounds[index].name.find(".slow") == std::string::npos) continue;
        for (const auto& symbol : lib->symbols) {
            bool slowVoice = false;
            for (int t = 0; t < int(content::names::tracks.size()); ++t)
                slowVoice = slowVoice || symbol.name == content::names::modelVoice(t, true);
            if (slowVoice) continue;
            for (const auto& span : symbol.sounds)
                EXPECT_NE(std::size_t(span.sound), index) << symbol.name << " plays " << lib->sounds[index].name;
        }
    }
}

}  // namespace
}  // namespace coursetest
