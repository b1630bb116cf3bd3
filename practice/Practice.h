#pragma once
// The practice tools: the quiz and the voice recorder.

#include <memory>

#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "practice/Quiz.h"
#include "practice/Recorder.h"

namespace practice {

class Practice {
public:
    Practice(clips::Stage& stage, services::Services& services);
    RecorderStatus recorderStatus() const { return recorder_.status(); }

private:
    Quiz quiz_;
    Recorder recorder_;
};

}  // namespace practice
