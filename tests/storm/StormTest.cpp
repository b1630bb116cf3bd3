// A storm of seeded random events over every control the course addresses:
// clicks, taps anywhere on the screen, hovers, ticks, slider drags, typing, keys, focus, microphone
// blocks and sound output, in any order. After each event the course must
// still hold its invariants:
// - the sentence strip shows one of its 282 pages;
// - at most one conversation track and at most one narration is heard;
// - the recorder is on a row of its state table: its labels and its record
//   control agree with recMode and playMode, and it reads within its take;
// - no narration is heard while the grammar section rests closed.
// COURSE_STORM_EVENTS sets the events per seed (20,000 by default, a
// quarter of a second; the sanitizer builds run a hundred thousand).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Offscreen.h"
#include "app/ScriptDriver.h"
#include "content/ClipTable.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Package.h"

namespace {

namespace N = content::names;
namespace L = content::layout;

std::shared_ptr<const clips::Library> package() {
    static std::shared_ptr<const clips::Library> library = content::loadPackage(COURSE_TEST_PACKAGE);
    return library;
}

long eventsPerSeed() {
    const char* v = std::getenv("COURSE_STORM_EVENTS");
    return v ? std::strtol(v, nullptr, 10) : 20000;
}

// Every addressed clip but the quit control, which would end the storm.
std::vector<std::string> targets() {
    std::vector<std::string> paths;
    for (const auto& spec : content::clipTable())
        if (spec.path != "root" && spec.path != N::quitButton) paths.push_back(spec.path);
    return paths;
}

// The grammar stages lie one over another, later ones on top: a finger
// reaches a board's controls only while no later stage shows its board.
bool coveredByALaterStage(clips::Stage& stage, const std::string& path) {
    const std::string prefix = std::string(N::stages) + ".stageg";
    if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size()) return false;
    const int own = path[prefix.size()] - '0';
    for (int later = own + 1; later <= 6; ++later) {
        auto h = stage.at(N::stage(later));
        if (h.present() && h.frame() >= L::stage::openingFirst) return true;
    }
    return false;
}

class Storm {
public:
    explicit Storm(unsigned seed) : random_(seed), paths_(targets()) { restart(); }

    // A fresh course, through its introduction as a learner would see it.
    // A tap may land on the quit control; the storm then goes on in a new run.
    void restart() {
        driver_ = std::make_unique<app::ScriptDriver>(package(), out_, app::offscreenFactory());
        if (driver_->start()) ADD_FAILURE() << "the course ended at start-up";
        ended_ = false;
        run({"tick", "202"});
    }

    // One random event; the words that made it, for the failure message.
    std::string event() {
        std::vector<std::string> words;
        // Mostly the controls that are there now, so that every section is
        // worked through; now and then any addressed path at all.
        if (events_++ % 8 == 0) refreshPresent();
        const std::string& path =
            !present_.empty() && pick(4) != 0 ? present_[pick(present_.size())] : paths_[pick(paths_.size())];
        switch (pick(16)) {
            case 0:
            case 1:
                if (coveredByALaterStage(driver_->course().stage(), path)) return "(a covered board)";
                words = {"click", path};
                break;
            case 2:
            case 3:  // a finger anywhere on the screen, through hit testing
                words = {"tap", std::to_string(pick(1280)), std::to_string(pick(800))};
                break;
            case 4: words = {"enter", path}; break;
            case 5: words = {"leave", path}; break;
            case 6:
            case 7:
            case 8: words = {"tick", std::to_string(1 + pick(40))}; break;
            case 9: words = {"tick", std::to_string(100 + pick(400))}; break;
            case 10:
                words = {pick(2) ? "drag" : "set", std::string(N::volumeSlider),
                         std::to_string(pick(1200) / 1000.0 - 0.1)};
                break;
            case 11: words = {"type", path, pick(2) ? "is" : "She is reading a letter"}; break;
            case 12: words = {"key", pick(2) ? "back" : "space"}; break;
            case 13: words = {"focus", pick(2) ? "lost" : "gained"}; break;
            case 14: words = {"mic", std::to_string(pick(9000))}; break;
            default: words = {"out", std::to_string(pick(20000))}; break;
        }
        run(words);
        std::string text;
        for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
        return text;
    }

    // The invariants; an empty string when they hold.
    std::string broken() {
        clips::Stage& stage = driver_->course().stage();
        const int page = stage.at(N::sentenceStrip).frame();
        if (page < 1 || page > L::strip::pages) return "the strip shows page " + std::to_string(page);
        int tracks = 0, narrations = 0;
        std::string heard;
        for (const auto& h : stage.heardSounds()) {
            const clips::Clip* clip = stage.find(h.clip);
            if (!clip) continue;
            const std::string path = stage.pathOf(*clip);
            heard += " " + path + "@" + std::to_string(h.frame);
            for (auto t : N::tracks) tracks += path == t;
            narrations += path.rfind(std::string(N::narrations) + ".", 0) == 0;
        }
        seen.pages.insert(page);
        seen.track |= tracks > 0;
        seen.narration |= narrations > 0;
        if (tracks > 1) return std::to_string(tracks) + " conversation tracks heard at once:" + heard;
        if (narrations > 1) return std::to_string(narrations) + " narrations heard at once:" + heard + stages(stage);
        auto menu = stage.at(N::grammarMenu);
        if (narrations > 0 && (!menu.present() || (menu.frame() == L::menu::closed && !menu.playing())))
            return "a narration is heard with the grammar section closed";
        return recorderRow(stage);
    }

    // The recorder's faces agree with its state: each label shows its
    // second face exactly while its mode is on, and the record control is
    // hidden exactly while a playback runs (a recording may go on under a
    // playback started during it, never the other way round).
    std::string recorderRow(clips::Stage& stage) {
        const practice::RecorderStatus r = driver_->course().recorderStatus();
        seen.recording |= r.recMode;
        seen.playback |= r.playMode;
        if (r.readPosition > r.take) return "the recorder reads past its take";
        if (r.recorded > practice::maxRecordSamples) return "the recording runs past its bound";
        auto panel = stage.at(N::recorderPanel);
        if (!panel.present() || panel.frame() != L::recorder::open) return {};
        const auto face = [&](std::string_view path) { return stage.at(path).frame(); };
        const std::string row =
            std::string("recMode=") + (r.recMode ? "yes" : "no") + " playMode=" + (r.playMode ? "yes" : "no");
        if (face(N::recordLabel) != (r.recMode ? 2 : 1))
            return row + " with the record label on face " + std::to_string(face(N::recordLabel));
        if (face(N::playTakeLabel) != (r.playMode ? 2 : 1))
            return row + " with the play label on face " + std::to_string(face(N::playTakeLabel));
        if (stage.at(N::recordButton).visible() == r.playMode)
            return row + " with the record control " + (r.playMode ? "shown" : "hidden");
        return {};
    }

    bool ended() const { return ended_; }
    int exitStatus() const { return status_; }

    // What the storm reached, so that a storm that does nothing fails.
    struct Seen {
        std::set<int> pages;
        bool track = false, narration = false, recording = false, playback = false;
    } seen;

    static std::string stages(clips::Stage& stage) {
        std::string s = "; stages";
        for (int n = 1; n <= 6; ++n) {
            auto h = stage.at(N::stage(n));
            s += " " + (h.present() ? std::to_string(h.frame()) + (h.playing() ? "p" : "s") : std::string("-"));
        }
        return s;
    }

private:
    void refreshPresent() {
        present_.clear();
        for (const auto& p : paths_)
            if (driver_->course().stage().at(p).present()) present_.push_back(p);
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    void run(std::vector<std::string> words) {
        if (auto status = driver_->execute(app::ScriptLine{++line_, std::move(words)})) {
            ended_ = true;
            status_ = *status;
        }
        out_.str("");
    }

    std::mt19937 random_;
    std::ostringstream out_;
    std::unique_ptr<app::ScriptDriver> driver_;
    std::vector<std::string> paths_, present_;
    long events_ = 0;
    int line_ = 0;
    bool ended_ = false;
    int status_ = 0;
};

class StormTest : public testing::TestWithParam<unsigned> {};

TEST_P(StormTest, EveryEventKeepsTheCourseWhole) {
    Storm storm(GetParam());
    ASSERT_EQ(storm.broken(), "");
    const long events = eventsPerSeed();
    std::vector<std::string> recent;
    int quits = 0;
    for (long k = 0; k < events; ++k) {
        recent.push_back(storm.event());
        if (storm.ended()) {
            ASSERT_EQ(storm.exitStatus(), 0) << "after event " << k + 1 << ", " << recent.back();
            ++quits;
            storm.restart();
        }
        if (recent.size() > 8) recent.erase(recent.begin());
        const std::string problem = storm.broken();
        if (!problem.empty()) {
            std::string trail;
            for (const auto& e : recent) trail += "\n  " + e;
            FAIL() << "after event " << k + 1 << ": " << problem << "; the last events:" << trail;
        }
    }
    EXPECT_LT(quits, events / 100) << "the storm mostly ran, not quit";
    if (events >= 20000) {
        EXPECT_GT(storm.seen.pages.size(), 10u) << "the storm turned the strip";
        EXPECT_TRUE(storm.seen.track) << "a sentence was heard";
        EXPECT_TRUE(storm.seen.narration) << "a grammar narration was heard";
        EXPECT_TRUE(storm.seen.recording) << "the recorder recorded";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StormTest, testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
