#pragma once
// Loading work spread over a few threads: the items of a list, each thread
// taking the next item not yet taken. What goes wrong is reported for the
// first item in the list's order, as doing them one by one would; where no
// thread can be made, the caller's thread does them all.

#include <cstddef>
#include <functional>

namespace content {

// Threads a load works on at most, the caller's among them.
inline constexpr std::size_t loadingThreads = 4;

// Calls `work(i)` for every i below `count`, on up to `threads` threads (and
// no more than the machine has cores); rethrows the exception of the first
// item that threw one, once every item is done.
void forEachAtOnce(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

}  // namespace content
