#include "content/TreeShape.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/Package.h"
#include "content/PackageError.h"
#include "content/PackageLimits.h"

namespace content {

namespace {

// Per symbol, once all its children are known: how deep its subtree goes
// and how many clips it holds alive at most at once.
struct Reach {
    int depth = 0;
    std::int64_t liveClips = 0;
};

// The most clips alive on any one frame: each child element holds its
// subtree's peak over its frame range; the peak of the sum over frames is
// found by sweeping the ranges' ends. Counts saturate just past the bound.
std::int64_t peakLiveClips(const clips::Symbol& s, const std::vector<Reach>& reach) {
    std::vector<std::pair<int, std::int64_t>> edges;
    for (const auto& e : s.elements) {
        if (e.kind != clips::Element::Kind::Child) continue;
        edges.emplace_back(e.firstFrame, reach[e.symbol].liveClips);
        edges.emplace_back(e.lastFrame + 1, -reach[e.symbol].liveClips);
    }
    std::sort(edges.begin(), edges.end());
    std::int64_t now = 0, peak = 0;
    for (const auto& [frame, change] : edges) {
        now += change;
        peak = std::max(peak, now);
    }
    return std::min(peak + 1, limits::maxLiveClips + 1);
}

[[noreturn]] void fail(const clips::Symbol& s, const std::string& what) {
    throw PackageError(manifestName, s.name, what);
}

}  // namespace

// An explicit stack, not recursion: a hostile package may nest symbols tens
// of thousands deep, and this check is what refuses it.
void checkTreeShape(const clips::Library& lib) {
    enum class Mark { None, Open, Done };
    const std::size_t n = lib.symbols.size();
    std::vector<Mark> mark(n, Mark::None);
    std::vector<Reach> reach(n);
    struct Visit {
        int symbol;
        std::size_t next;  // the element to look at next
    };
    std::vector<Visit> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (mark[start] != Mark::None) continue;
        stack.push_back({int(start), 0});
        mark[start] = Mark::Open;
        while (!stack.empty()) {
            Visit& v = stack.back();
            const clips::Symbol& s = lib.symbols[v.symbol];
            if (v.next < s.elements.size()) {
                const clips::Element& e = s.elements[v.next++];
                if (e.kind != clips::Element::Kind::Child) continue;
                if (mark[e.symbol] == Mark::Open)
                    fail(s, "child \"" + lib.symbols[e.symbol].name + "\" contains the symbol itself");
                if (mark[e.symbol] == Mark::None) {
                    mark[e.symbol] = Mark::Open;
                    stack.push_back({e.symbol, 0});
                }
                continue;
            }
            Reach& r = reach[v.symbol];
            for (const auto& e : s.elements)
                if (e.kind == clips::Element::Kind::Child) r.depth = std::max(r.depth, reach[e.symbol].depth);
            r.depth += 1;
            if (r.depth > limits::maxNesting)
                fail(s, "nests symbols " + std::to_string(r.depth) + " deep, more than " +
                            std::to_string(limits::maxNesting));
            r.liveClips = peakLiveClips(s, reach);
            if (r.liveClips > limits::maxLiveClips)
                fail(s, "would make more than " + std::to_string(limits::maxLiveClips) + " clips alive at once");
            mark[v.symbol] = Mark::Done;
            stack.pop_back();
        }
    }
}

}  // namespace content
