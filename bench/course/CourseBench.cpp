// The cost of loading the package and of one tick of the whole course on
// the main screen, and of the busiest moment: a lesson speaking with the
// grammar section open.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Course.h"
#include "content/Package.h"
#include "platform/audio/Mixer.h"
#include "platform/clips/Stage.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessMicrophone.h"
#include "platform/headless/HeadlessSoundOutput.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/StageView.h"

namespace {

std::shared_ptr<const clips::Library> package() {
    static auto library = content::loadPackage(COURSE_BENCH_PACKAGE);
    return library;
}

struct HeadlessCourse {
    headless::HeadlessDevice device;
    headless::HeadlessMicrophone microphone;
    headless::HeadlessSoundOutput sound;
    app::Course course{package(), services::Services{device, microphone, sound, sound}};
    HeadlessCourse() {
        course.start();
        for (int i = 0; i < 202; ++i) course.stage().tick();
    }
};

// Grammar from the main screen, lesson 6, Start: the narration speaks and
// the board turns its pages.
void startGrammarNarration(clips::Stage& stage) {
    stage.click(stage.at("a1").id());
    for (int i = 0; i < 400; ++i) stage.tick();
    stage.click(stage.at("grammar.grammer.movieClip_1").id());
    for (int i = 0; i < 30; ++i) stage.tick();
    stage.click(stage.at("grammar.grammer.stageg.stageg6.gramar6.startg").id());
}

// Pixels in a region: the share of the screen a frame drew is a counter.
double pixelsIn(const cairo_region_t* region) {
    double n = 0;
    for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        n += double(r.width) * r.height;
    }
    return n;
}

void loadPackage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::loadPackage(COURSE_BENCH_PACKAGE));
}
BENCHMARK(loadPackage)->Unit(benchmark::kMillisecond);

// The heap the course holds once it stands on its idle main screen, by
// owner: the package's tree as the loader leaves it, then the course built
// on it (the stage, its clips and bound actions, the mixer) after the
// intro's 202 ticks. Bytes in use by the C library's allocator, in all its
// arenas; what it keeps resident besides is the window measurement's.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void heapOfTheIdleCourse(benchmark::State& state) {
    constexpr double mb = 1 << 20;
    for (auto _ : state) {
        const std::size_t start = heapInUse();
        std::shared_ptr<const clips::Library> library = content::loadPackage(COURSE_BENCH_PACKAGE);
        const std::size_t loaded = heapInUse();
        headless::HeadlessDevice device;
        headless::HeadlessMicrophone microphone;
        headless::HeadlessSoundOutput sound;
        app::Course course{library, services::Services{device, microphone, sound, sound}};
        audio::Mixer mixer(library, {audio::Mixer::Mode::Manual, {}});
        course.start();
        for (int i = 0; i < 202; ++i) {
            course.stage().tick();
            mixer.update(course.stage().heardSounds(), mixer.framesPlayed());
            mixer.pump();
        }
        const std::size_t standing = heapInUse();
        state.counters["package_MB"] = double(loaded - start) / mb;
        state.counters["course_MB"] = double(standing - loaded) / mb;
        state.counters["total_MB"] = double(standing - start) / mb;
    }
}
BENCHMARK(heapOfTheIdleCourse)->Unit(benchmark::kMillisecond)->Iterations(1);

void tickMainScreen(benchmark::State& state) {
    HeadlessCourse h;
    for (auto _ : state) h.course.stage().tick();
}
BENCHMARK(tickMainScreen)->Unit(benchmark::kMicrosecond);

// A byte for every cache line of a buffer larger than the caches: between
// two turns of the window's loop (33 ms asleep) the machine's other work
// evicts what the loop touched, and that is the state each turn starts in.
void evictCaches() {
    static std::vector<char> sweep(64 << 20);
    for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = char(sweep[i] + 1);
    benchmark::ClobberMemory();
}

// One turn of the window's loop on the idle main screen, all but SDL's
// part: the tick, what it makes heard handed to the mixer, the pointer
// (resting over the screen) hit-tested again, and the frame's drawing,
// which finds nothing changed. Range 0 = 1 starts every turn on cold
// caches. Only the turn is timed: the device's blocks and the decoder's
// work, done between turns, belong to other threads.
void idleMainScreenTurn(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    render::StageView view(stage);
    audio::Mixer mixer(package(), {audio::Mixer::Mode::Manual, {}});
    const int w = 1280, hgt = 800;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(target);
    view.pointer().move({640, 400});
    view.renderer().draw(cr, w, hgt, view.interaction());
    std::vector<float> block(2 * std::size_t(package()->samplesPerFrame()));
    const bool cold = state.range(0) != 0;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        mixer.render(block.data(), int(package()->samplesPerFrame()));
        mixer.pump();
        if (cold) evictCaches();
        const auto start = std::chrono::steady_clock::now();
        stage.tick();
        mixer.update(stage.heardSounds(), mixer.framesPlayed());
        view.afterTick();
        const render::Interaction now = view.interaction();
        if (view.renderer().needsRedraw(w, hgt, now))
            drawn += !cairo_region_is_empty(view.renderer().drawChanges(cr, w, hgt, now));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["framesDrawn"] = double(drawn);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
// A fixed count: the untimed work between turns would otherwise run for
// minutes before the timed part adds up to Google Benchmark's half second.
BENCHMARK(idleMainScreenTurn)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("coldCaches")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void tickSpeakingWithGrammarOpen(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    startGrammarNarration(stage);
    for (auto _ : state) {
        stage.tick();
        benchmark::DoNotOptimize(stage.heardSounds());
    }
}
BENCHMARK(tickSpeakingWithGrammarOpen)->Unit(benchmark::kMicrosecond);

// The real main screen, every shape rasterised afresh: the first frame, or
// a frame after the whole screen changed.
void drawMainScreenCold(benchmark::State& state) {
    HeadlessCourse h;
    const int w = int(state.range(0)), hgt = int(state.range(1));
    render::ArtCache cache;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state) {
        render::Renderer renderer(h.course.stage(), cache);
        renderer.keepLayerPictures(false);
        renderer.draw(cr, w, hgt, {});
        cairo_surface_flush(target);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(drawMainScreenCold)->Args({1280, 800})->Args({1920, 1200})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The window's first frame: a new renderer and fresh caches (range 2 = 1),
// or the caches of a frame before (0), drawn as the window draws it; and
// the frame after it, which makes the kept pictures.
void drawMainScreenFirstFrames(benchmark::State& state) {
    HeadlessCourse h;
    const int w = int(state.range(0)), hgt = int(state.range(1));
    const bool freshCaches = state.range(2) != 0;
    auto cache = std::make_unique<render::ArtCache>();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(target);
    double first = 0, second = 0;
    for (auto _ : state) {
        if (freshCaches) cache = std::make_unique<render::ArtCache>();
        render::Renderer renderer(h.course.stage(), *cache);
        auto t0 = std::chrono::steady_clock::now();
        renderer.drawChanges(cr, w, hgt, {});
        cairo_surface_flush(target);
        auto t1 = std::chrono::steady_clock::now();
        h.course.stage().tick();
        renderer.drawChanges(cr, w, hgt, {});
        cairo_surface_flush(target);
        auto t2 = std::chrono::steady_clock::now();
        first += std::chrono::duration<double, std::milli>(t1 - t0).count();
        second += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    state.counters["first_ms"] = first / double(state.iterations());
    state.counters["second_ms"] = second / double(state.iterations());
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(drawMainScreenFirstFrames)
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->ArgNames({"w", "h", "freshCaches"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// What a learner's step costs: the strip turns a page (new text, a new
// speaker), the rest of the screen stands as it was. Drawn whole (range 2
// = 0) or as the window draws it, only where it changed (1).
void drawMainScreenPageTurn(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    const int w = int(state.range(0)), hgt = int(state.range(1));
    const bool changesOnly = state.range(2) != 0;
    render::ArtCache cache;
    render::Renderer renderer(stage, cache);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(target);
    for (int i = 0; i < 3; ++i) renderer.drawChanges(cr, w, hgt, {});
    int page = 1;
    double drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page = page % 280 + 1;
        stage.at("txtcon").gotoAndStop(page);
        state.ResumeTiming();
        if (changesOnly) drawn += pixelsIn(renderer.drawChanges(cr, w, hgt, {}));
        else renderer.draw(cr, w, hgt, {});
        cairo_surface_flush(target);
    }
    if (changesOnly) state.counters["drawn"] = drawn / double(state.iterations()) / (double(w) * hgt);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(drawMainScreenPageTurn)
    ->ArgsProduct({{1280}, {800}, {0, 1}})
    ->Args({1920, 1200, 0})
    ->Args({1920, 1200, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->ArgNames({"w", "h", "changesOnly"})
    ->Unit(benchmark::kMillisecond);

// A frame of the grammar narration (its backdrop drifting, the board
// turning its pages): a tick and the frame it brings, drawn whole
// (range 2 = 0) or only where it changed (1).
void grammarNarrationFrame(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    startGrammarNarration(stage);
    const int w = int(state.range(0)), hgt = int(state.range(1));
    const bool changesOnly = state.range(2) != 0;
    render::ArtCache cache;
    render::Renderer renderer(stage, cache);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(target);
    for (int i = 0; i < 3; ++i) {
        stage.tick();
        renderer.draw(cr, w, hgt, {});
    }
    double drawn = 0;
    for (auto _ : state) {
        stage.tick();
        if (changesOnly) drawn += pixelsIn(renderer.drawChanges(cr, w, hgt, {}));
        else renderer.draw(cr, w, hgt, {});
        cairo_surface_flush(target);
    }
    if (changesOnly) state.counters["drawn"] = drawn / double(state.iterations()) / (double(w) * hgt);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(grammarNarrationFrame)
    ->ArgsProduct({{1280}, {800}, {0, 1}})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1600, 0})
    ->Args({2560, 1600, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->ArgNames({"w", "h", "changesOnly"})
    ->Unit(benchmark::kMillisecond);

// The same frames for a window whose pixels the X server keeps: drawn a
// slice at a time on one strip and handed over (the server's copy is not
// the course's time, so the hand-over does nothing here). Counters: the
// strip's MB and the slices a frame takes.
class StripForTheServer final : public render::SliceSink {
public:
    StripForTheServer(int width, int height) : width_(width), height_(height) {}
    ~StripForTheServer() {
        if (strip_) cairo_surface_destroy(strip_);
    }
    cairo_rectangle_int_t area() const override { return {0, 0, width_, height_}; }
    cairo_surface_t* strip(int width, int rows) override {
        ++slices;
        if (strip_ && cairo_image_surface_get_width(strip_) >= width && cairo_image_surface_get_height(strip_) >= rows)
            return strip_;
        if (strip_) cairo_surface_destroy(strip_);
        strip_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows);
        return strip_;
    }
    void put(cairo_surface_t*, const cairo_region_t*) override {}
    double megabytes() const {
        return strip_ ? double(cairo_image_surface_get_stride(strip_)) * cairo_image_surface_get_height(strip_) /
                            double(1 << 20)
                      : 0;
    }
    long slices = 0;

private:
    int width_, height_;
    cairo_surface_t* strip_ = nullptr;
};

// The context for a renderer whose frames go to a sink slice by slice: it
// only places them, and its target, a recording surface, is never drawn on.
// Three whole frames drawn first fill the caches.
struct PlacingContext {
    cairo_surface_t* surface;
    cairo_t* cr;
    PlacingContext(render::Renderer& renderer, clips::Stage& stage, int w, int hgt) {
        const cairo_rectangle_t extents{0, 0, double(w), double(hgt)};
        surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        cr = cairo_create(surface);
        for (int i = 0; i < 3; ++i) {
            stage.tick();
            renderer.draw(cr, w, hgt, {});
        }
    }
    ~PlacingContext() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    PlacingContext(const PlacingContext&) = delete;
    PlacingContext& operator=(const PlacingContext&) = delete;
};

void grammarNarrationToStrip(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    startGrammarNarration(stage);
    const int w = int(state.range(0)), hgt = int(state.range(1));
    const bool changesOnly = state.range(2) != 0;
    render::ArtCache cache;
    render::Renderer renderer(stage, cache);
    StripForTheServer server(w, hgt);
    renderer.sendSlicesTo(&server);
    const PlacingContext placing(renderer, stage, w, hgt);
    cairo_t* cr = placing.cr;
    server.slices = 0;
    const auto made0 = cache.gradientImages().made();
    for (auto _ : state) {
        stage.tick();
        if (changesOnly) renderer.drawChanges(cr, w, hgt, {});
        else renderer.draw(cr, w, hgt, {});
    }
    state.counters["tiles_made"] = double(cache.gradientImages().made() - made0) / double(state.iterations());
    state.counters["strip_MB"] = server.megabytes();
    state.counters["slices"] = double(server.slices) / double(state.iterations());
}
BENCHMARK(grammarNarrationToStrip)
    ->ArgsProduct({{1280}, {800}, {0, 1}})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1600, 0})
    ->Args({2560, 1600, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->ArgNames({"w", "h", "changesOnly"})
    ->Unit(benchmark::kMillisecond);

// What a narration frame costs before a pixel is drawn, the same at every
// screen size: the tick, the survey of every clip and the damage, at
// 1280×800 for a window that has no strip to lend (so the frame stops
// there).
class NoStrip final : public render::SliceSink {
public:
    cairo_rectangle_int_t area() const override { return {0, 0, 1280, 800}; }
    cairo_surface_t* strip(int, int) override { return nullptr; }
    void put(cairo_surface_t*, const cairo_region_t*) override {}
};

void grammarNarrationBookkeeping(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    startGrammarNarration(stage);
    constexpr int w = 1280, hgt = 800;
    render::ArtCache cache;
    render::Renderer renderer(stage, cache);
    NoStrip server;
    renderer.sendSlicesTo(&server);
    const PlacingContext placing(renderer, stage, w, hgt);
    cairo_t* cr = placing.cr;
    for (auto _ : state) {
        stage.tick();
        renderer.drawChanges(cr, w, hgt, {});
    }
}
BENCHMARK(grammarNarrationBookkeeping)->Unit(benchmark::kMicrosecond);

// What the kept pictures and the gradient images hold, in bytes, on three
// screens a learner meets, drawn as the window draws them (only what
// changed; a screen left as it is ages by time) for ten seconds: the main
// screen (range 2 = 0), a lesson speaking (1), the grammar narration (2).
// Counters in MB: the most held at once and what is held at the end, and
// the scratch for making pictures and drawing in part, and the shapes'
// coverage; `made`: gradient images made in the run.
// DUMPKEPT=1 lists each picture and image kept at the end.
void keptBytes(benchmark::State& state) {
    const int w = int(state.range(0)), hgt = int(state.range(1));
    const int scene = int(state.range(2));
    constexpr double mb = 1 << 20;
    for (auto _ : state) {
        HeadlessCourse h;
        auto& stage = h.course.stage();
        if (scene == 1) {
            stage.click(stage.at("lessonmovie.lessonmenu.lesson3").id());
            for (int i = 0; i < 10; ++i) stage.tick();
            stage.click(stage.at("playb").id());
        } else if (scene == 2) {
            startGrammarNarration(stage);
        }
        render::ArtCache cache;
        render::Renderer renderer(stage, cache);
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
        cairo_t* cr = cairo_create(target);
        std::size_t mostPictures = 0, mostGradients = 0, mostCoverage = 0;
        int ticksWithoutFrame = 0;
        for (int i = 0; i < 300; ++i) {
            stage.tick();
            const std::uint64_t drawnBefore = renderer.framesDrawn();
            renderer.drawChanges(cr, w, hgt, {});
            // As in the window, time ages what a screen left as it is keeps.
            if (renderer.framesDrawn() != drawnBefore) ticksWithoutFrame = 0;
            else if (++ticksWithoutFrame % render::StageView::ticksPerStandingFrame == 0) renderer.standing();
            mostPictures = std::max(mostPictures, renderer.layers().bytes());
            mostGradients = std::max(mostGradients, cache.gradientImages().bytes());
            mostCoverage = std::max(mostCoverage, cache.coverage().bytes());
        }
        state.counters["coverage_most"] = double(mostCoverage) / mb;
        state.counters["pictures_most"] = double(mostPictures) / mb;
        state.counters["pictures_end"] = double(renderer.layers().bytes()) / mb;
        state.counters["gradients_most"] = double(mostGradients) / mb;
        state.counters["gradients_end"] = double(cache.gradientImages().bytes()) / mb;
        state.counters["scratch"] = double(renderer.layers().scratchBytes()) / mb;
        state.counters["screen"] = double(w) * hgt * 4 / mb;
        state.counters["made"] = double(cache.gradientImages().made());
        if (std::getenv("DUMPKEPT")) {
            renderer.layers().forEachPicture(
                [&](clips::ClipId id, std::size_t bytes, const render::LayerCache::Layer& l) {
                    const clips::Clip* c = stage.find(id);
                    std::fprintf(stderr, "PIC %8.2f MB %dx%d at %d,%d %s\n", double(bytes) / mb,
                                 cairo_image_surface_get_width(l.surface), cairo_image_surface_get_height(l.surface),
                                 l.x, l.y, c ? stage.pathOf(*c).c_str() : "?");
                });
            cache.gradientImages().forEachImage(
                [&](const render::GradientImages::PixelBox& b, bool row, const clips::Paint& p) {
                    std::fprintf(stderr, "GRAD %8.2f MB %dx%d at %d,%d%s c=%g,%g r=%g col0=%d,%d,%d,%d n=%zu\n",
                                 double(b.width) * b.height * 4 / mb, b.width, b.height, b.x, b.y, row ? " row" : "",
                                 p.x0, p.y0, p.x1, p.stops[0].color.r, p.stops[0].color.g, p.stops[0].color.b,
                                 p.stops[0].color.a, p.stops.size());
                });
        }
        cairo_destroy(cr);
        cairo_surface_destroy(target);
    }
}
BENCHMARK(keptBytes)
    ->ArgsProduct({{1280}, {800}, {0, 1, 2}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->ArgsProduct({{2560}, {1600}, {0, 1, 2}})
    ->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
    ->ArgNames({"w", "h", "scene"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
