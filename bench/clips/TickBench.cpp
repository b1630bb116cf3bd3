// One tick of a tree the size of the course's main screen: about 300 clips,
// of which about 20 play, some with frame actions and timeline sound.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"

namespace {

using clips::Element;
using clips::Symbol;

Element childOf(int symbol, std::string name, int first, int last) {
    Element e;
    e.kind = Element::Kind::Child;
    e.symbol = symbol;
    e.instanceName = std::move(name);
    e.firstFrame = first;
    e.lastFrame = last;
    e.keys = {{first, {}, false}, {last, {.x = 10}, true}};
    return e;
}

Symbol symbol(std::string name, int frames, bool stopped) {
    Symbol s;
    s.name = std::move(name);
    s.frameCount = frames;
    s.startsStopped = stopped;
    return s;
}

// root > 10 panels > 3 groups > 9 leaves: 311 clips. In each of 20 groups
// one leaf is a spinner that plays; every other clip is stopped.
std::shared_ptr<const clips::Library> mainScreen() {
    auto lib = std::make_shared<clips::Library>();
    enum { Root, Panel, Group, BusyGroup, Leaf, Spinner, Blip };
    lib->symbols = {symbol("Root", 1, true),      symbol("Panel", 1, true), symbol("Group", 1, true),
                    symbol("BusyGroup", 1, true), symbol("Leaf", 1, true),  symbol("Spinner", 24, false),
                    symbol("Blip", 1, true)};
    lib->sounds = {{"tick", "", 44100}};
    Symbol& spinner = lib->symbols[Spinner];
    spinner.sounds = {{0, 5, 12}};
    // A spinner swaps a small child in and out as it turns.
    spinner.elements.push_back(childOf(Blip, "blip", 1, 12));
    for (int p = 0; p < 10; ++p)
        lib->symbols[Root].elements.push_back(childOf(Panel, "panel" + std::to_string(p), 1, 1));
    for (int g = 0; g < 3; ++g)
        lib->symbols[Panel].elements.push_back(childOf(g < 2 ? BusyGroup : Group, "group" + std::to_string(g), 1, 1));
    for (int l = 0; l < 9; ++l) {
        lib->symbols[Group].elements.push_back(childOf(Leaf, "leaf" + std::to_string(l), 1, 1));
        lib->symbols[BusyGroup].elements.push_back(childOf(l == 4 ? Spinner : Leaf, "leaf" + std::to_string(l), 1, 1));
    }
    lib->rootSymbol = Root;
    lib->finish();
    return lib;
}

struct Census {
    int clips = 0, playing = 0;
};
void count(const clips::Clip& clip, Census& c) {
    ++c.clips;
    c.playing += clip.playing();
    for (const auto& child : clip.children()) count(*child, c);
}

void BM_TickOfTheMainScreen(benchmark::State& state) {
    clips::Stage stage(mainScreen());
    int entered = 0;
    for (int f : {1, 6, 13, 24}) stage.bindAction("Spinner", f, [&entered](clips::ClipHandle) { ++entered; });
    stage.start();
    for (auto _ : state) {
        stage.tick();
        benchmark::DoNotOptimize(stage.revision());
    }
    Census census;
    count(*stage.rootClip(), census);
    state.counters["clips"] = census.clips;
    state.counters["playing"] = census.playing;
    benchmark::DoNotOptimize(entered);
}
BENCHMARK(BM_TickOfTheMainScreen);

// What the mixer asks once a frame, on the same tree.
void BM_HeardSoundsOfTheMainScreen(benchmark::State& state) {
    clips::Stage stage(mainScreen());
    stage.start();
    for (int i = 0; i < 7; ++i) stage.tick();
    for (auto _ : state) benchmark::DoNotOptimize(stage.heardSounds());
}
BENCHMARK(BM_HeardSoundsOfTheMainScreen);

}  // namespace
