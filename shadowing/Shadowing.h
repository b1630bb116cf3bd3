#pragma once
// Shadowing beside the sentence strip: Again speaks the page's sentence once
// more, Slow its slow version, Say it speaks the model (the version chosen
// last), records the learner and plays the take back, and Compare plays
// model and take one after the other while the comparison card shows both.
//
// Call flow of Say it:
//   onSayIt → speakModel(chosen version, then record)
//   model's end mark → startRecording (or "No microphone" and rest)
//   capture blocks → micBlock … until the bound or Say it again
//   endRecording → the take and its contour; the card drawn; playTake
//   completion → rest
// Only the latest take exists, in memory. Whatever moves the strip, picks a
// lesson, opens a section or panel, or takes the focus away ends what is
// under way and forgets the take.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/Contour.h"
#include "content/Installer.h"
#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "recognition/WordsHeard.h"

namespace shadowing {

enum class Activity { Resting, Model, Recording, Take };
// What follows the model when it ends, and the take when it ends.
enum class Then { Rest, Record, Take };

struct ShadowingStatus {
    Activity activity = Activity::Resting;
    bool slow = false;             // the version chosen last
    std::size_t recorded = 0;      // samples of the recording under way
    std::size_t take = 0;          // samples of the take
    std::size_t readPosition = 0;  // next sample of the take to be played
    std::int64_t bound = 0;        // the length a recording stops at
    int takePage = 0;              // the page the take was made on (0: none)
};

class Shadowing {
public:
    Shadowing(clips::Stage& stage, services::Services& services, recognition::Recognitions& recognitions);

    // Binds the frame actions of the shadowing clips.
    void install();
    ShadowingStatus status() const;
    const std::vector<float>& take() const { return take_; }
    const content::Contour& takeContour() const { return takeContour_; }

    void onAgain();
    void onSlow();
    void onSayIt();
    void onCompare();
    // Ends what is under way and forgets the take.
    void discard();

private:
    void wireControls();
    // The other parts' controls whose clicks end or forget what shadowing
    // holds: checked at install, wired by watchTheCourse.
    void declareWatches(const content::Installer& in);
    void watchTheCourse();
    bool coveredBySection();
    // Every press starts here: a countdown or a track speaking is silenced
    // as the pause control would, and a take of another page is forgotten.
    bool begin();
    void endActivity();
    void speakModel(bool slow, Then then);
    void stopModels();
    void onModelEnded();
    void startRecording();
    void micBlock(std::span<const float> block);
    void endRecording();
    void playTake();
    void supplyTake(std::vector<float>& interleaved);
    void stopTake();
    void onTakeEnded();
    std::optional<content::Contour> modelContour(int page, bool slow) const;
    std::int64_t modelLength(int page, bool slow) const;
    void drawComparison();
    void showComparison(bool shown);
    void checkStripPage();
    void showFaces();
    void showMessage(int frame);
    int page();

    clips::Stage& stage_;
    services::Services& services_;
    // The four controls with their handlers, and the card's close control,
    // checked at install.
    std::vector<std::pair<content::Control, void (Shadowing::*)()>> controls_;
    content::Control close_;
    std::vector<std::pair<content::Control, void (Shadowing::*)()>> watched_;
    Activity activity_ = Activity::Resting;
    Then then_ = Then::Rest;
    // Which control started what is under way (its face shows it).
    std::string_view active_;
    bool slow_ = false;
    bool takeSlow_ = false;
    std::vector<float> recording_, take_;
    std::size_t readPosition_ = 0;
    std::int64_t bound_ = 0;
    int takePage_ = 0;
    // The take's words, marked under the strip once they have been heard.
    recognition::WordsHeard wordsHeard_;
    int recordingPage_ = 0;
    int modelPage_ = 0;
    std::unique_ptr<content::ContourTracker> tracker_;
    content::Contour takeContour_;
    std::optional<services::SoundOutput::ChannelId> channel_;
};

}  // namespace shadowing
