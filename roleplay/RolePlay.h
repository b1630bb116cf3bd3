#pragma once
// Role play: the learner takes one speaker's part in the lesson shown. The
// course drives the strip through the lesson as it always does, page by
// page, so that the other speaker's lines are spoken from the tracks; at
// each of the learner's lines the track is silenced at once, the "Your
// turn" badge shows on the portrait and the learner is recorded for the
// model line's length and 2 s more, or until Done. After the last page
// Play back runs the dialogue again with the learner's takes in place of
// the model lines, and Again starts afresh.
//
// Call flow:
//   door → open (the chooser) → choose → Start → enterPage(first)
//   each tick (the beat clip) → poll: a partner's line that has ended
//     moves on; a turn without a microphone ends by the clock
//   capture blocks → micBlock … the bound or Done → endTurn → next page
//   last page over → finish; Play back → enterPage(first) with takes
//   played on the generated-sound channel, each completion → next page
// Takes live in memory for this one role play. Stop, another lesson, a
// section or panel, the transport or shadowing, and focus lost all end it
// and forget the takes; where the learner did not move the strip
// themselves it goes back to the page it was on, silent.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/Installer.h"
#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "recognition/Recognitions.h"

namespace roleplay {

enum class Phase { Off, Choosing, Running, Finished, PlayingBack };

struct RolePlayStatus {
    Phase phase = Phase::Off;
    int lesson = 0;
    int part = 0;              // 1 or 2: the lesson's first or second speaker; 0 none chosen
    int page = 0;              // the page the role play stands on
    bool turn = false;         // a line of the learner's is under way
    std::size_t recorded = 0;  // samples of the take being recorded
    std::int64_t bound = 0;    // the length the take stops at
    std::size_t takes = 0;     // takes kept
    bool playingTake = false;  // a take is playing back
};

class RolePlay {
public:
    RolePlay(clips::Stage& stage, services::Services& services, recognition::Recognitions& recognitions);

    // Binds the panel's frame actions and the door.
    void install();
    RolePlayStatus status() const;

private:
    enum class Leaving { BackToPage, StayWhereMoved };

    void wireDoor();
    // The other parts' controls whose clicks end role play: checked at
    // install, wired by watchTheCourse.
    void declareWatches(const content::Installer& in);
    void watchTheCourse();
    bool coveredBySection();
    void open();
    void showChooser();
    void wire(const content::Control& control, clips::Handler handler);
    void choose(int part);
    void start();
    void showRunning();
    void enterPage(int page);
    bool learnersLine(int page) const;
    void poll();
    void next();
    void startTurn();
    void micBlock(std::span<const float> block);
    void endTurn();
    void playTake();
    void supplyTake(std::vector<float>& interleaved);
    void stopTake();
    void finish();
    void playBack();
    void again();
    void leave(Leaving how);
    void showTurn(bool shown);
    void showMessage(int frame);
    void showWordsHeard();
    std::string speakerOf(int part) const;
    std::int64_t modelLength(int page);

    clips::Stage& stage_;
    services::Services& services_;
    recognition::Recognitions& recognitions_;
    // The panel's controls, checked at install and wired as their frames
    // come in.
    struct Controls {
        content::Control door, parts[2], start, close, done, stop, playBack, again;
    } controls_;
    std::vector<std::pair<content::Control, Leaving>> watched_;
    Phase phase_ = Phase::Off;
    int lesson_ = 0, part_ = 0, page_ = 0, home_ = 0;
    bool turn_ = false, capturing_ = false;
    int partnerEndedTicks_ = -1;  // ticks since the partner's line ended; -1 while it is spoken
    int turnTicks_ = 0;
    std::int64_t bound_ = 0;
    std::vector<float> recording_;
    std::map<int, std::vector<float>> takes_;
    std::map<int, recognition::Recognitions::Ticket> tickets_;
    std::map<int, std::vector<recognition::Heard>> heard_;
    std::size_t readPosition_ = 0;
    std::optional<services::SoundOutput::ChannelId> channel_;
};

}  // namespace roleplay
