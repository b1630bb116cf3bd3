/*
 * Makes or passes on blocks of samples, counting them even when they are dropped.
 */
#include "platform/headless/HeadlessMicrophone.h"

#include <vector>

namespace headless {

void HeadlessMicrophone::deliver(std::size_t count) {
    std::vector<float> block(count);
    for (auto& sample : block) sample = float(double(++delivered_) / 1048576.0);
    if (handler_ && present_) {
        // Called through a copy, because a handler that detaches would otherwise destroy itself
        // while running.
        auto handler = handler_;
        handler(block);
    }
}

void HeadlessMicrophone::deliver(std::span<const float> samples) {
    delivered_ += samples.size();
    if (handler_ && present_) {
        auto handler = handler_;
        handler(samples);
    }
}

}  // namespace headless
