/*
 * Builds the quiz and the recorder on one stage, then installs both.
 */
#include "practice/Practice.h"

namespace practice {

Practice::Practice(clips::Stage& stage, services::Services& services)
    : quiz_(stage), recorder_(stage, services.microphone, services.soundOutput) {
    quiz_.install();
    recorder_.install();
}

}  // namespace practice
