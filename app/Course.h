#pragma once
// One run of the course: the package's library, the clip stage and the
// course's behaviour installed on it, talking to the device services.

#include <memory>

#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "practice/Practice.h"
#include "recognition/Recognitions.h"
#include "roleplay/RolePlay.h"
#include "shadowing/Shadowing.h"

namespace app {

class Course {
public:
    Course(std::shared_ptr<const clips::Library> library, services::Services services);

    clips::Stage& stage() { return stage_; }
    // Enters root frame 1; the start-up action runs.
    void start() { stage_.start(); }
    // What the voice recorder holds, for the driver's `print recorder`.
    practice::RecorderStatus recorderStatus() const { return practice_->recorderStatus(); }
    const shadowing::Shadowing& shadowing() const { return *shadowing_; }
    roleplay::RolePlayStatus rolePlayStatus() const { return rolePlay_->status(); }
    // Takes are recognised on a thread of their own; the driver waits for
    // them before each tick, so that a script sees their words marked at
    // the tick after the take ends, as a learner would.
    recognition::Recognitions& recognitions() { return recognitions_; }

private:
    clips::Stage stage_;
    services::Services services_;
    recognition::Recognitions recognitions_;
    std::unique_ptr<practice::Practice> practice_;
    std::unique_ptr<shadowing::Shadowing> shadowing_;
    std::unique_ptr<roleplay::RolePlay> rolePlay_;
};

}  // namespace app
