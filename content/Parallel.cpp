/*
 * Runs a function over an index range on several threads that draw from one atomic counter, then
 * rethrows the failure with the lowest index once the helpers have joined.
 */
#include "content/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace content {

void forEachAtOnce(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> failed(count);
    std::atomic<std::size_t> next = 0;
    auto take = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        // The caller counts as one, so 4 wanted means 3 helpers. hardware_concurrency may return 0
        // for unknown, which max raises to 1.
        const std::size_t wanted =
            std::min({threads, count, std::max<std::size_t>(1, std::thread::hardware_concurrency())});
        try {
            while (helpers.size() + 1 < wanted) helpers.emplace_back(take);
        } catch (const std::system_error&) {
            // Fewer helpers: the items they would have taken are taken here.
        }
        take();
    }
    for (const auto& f : failed)
        if (f) std::rethrow_exception(f);
}

}  // namespace content
