#pragma once
// What the course's subsystems get from the platform, in one place.

#include "platform/services/Device.h"
#include "platform/services/Microphone.h"
#include "platform/services/SoundOutput.h"

namespace services {

struct Services {
    Device& device;
    Microphone& microphone;
    SoundOutput& soundOutput;
    MasterVolume& masterVolume;
};

}  // namespace services
