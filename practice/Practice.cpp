#include "practice/Practice.h"

namespace practice {

Practice::Practice(clips::Stage& stage, services::Services& services)
    : recorder_(stage, services.microphone, services.soundOutput) {
    recorder_.install();
}

}  // namespace practice
