// Shadowing's two costs that a learner could notice: tracking the pitch of
// a take as it is recorded (the tracker must keep far ahead of the
// microphone), and the moment from the end of a recording until the
// comparison card is drawn, for a six-second sentence.
//
// The take is real speech: a sentence of the package's own, decoded from
// its Ogg file, delivered in blocks as a microphone would.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "app/Course.h"
#include "content/Contour.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Package.h"
#include "platform/audio/VorbisStream.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessSoundOutput.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Renderer.h"

namespace {

namespace N = content::names;
namespace L = content::layout;

std::shared_ptr<const clips::Library> package() {
    static auto library = content::loadPackage(COURSE_BENCH_PACKAGE);
    return library;
}

constexpr std::int64_t sixSeconds = 6 * 44100;

// The slow take closest to six seconds long: a real voice for the take.
std::vector<float> sixSecondsOfSpeech() {
    const auto& lib = *package();
    int best = 1;
    std::int64_t bestGap = INT64_MAX;
    for (int page = 1; page <= L::strip::pages; ++page) {
        const auto& info = lib.sounds[std::size_t(*lib.findSound(L::slowSentenceSound(page)))];
        const std::int64_t gap = std::llabs(info.sampleCount - sixSeconds);
        if (gap < bestGap) bestGap = gap, best = page;
    }
    std::string error;
    auto stream =
        audio::VorbisStream::open(lib.sounds[std::size_t(*lib.findSound(L::slowSentenceSound(best)))].file, error);
    if (!stream) throw std::runtime_error(error);
    std::vector<float> samples(static_cast<std::size_t>(stream->length()));
    std::size_t got = 0;
    for (long n;
         got < samples.size() && (n = stream->read(samples.data() + got, long(samples.size() - got), error)) > 0;)
        got += std::size_t(n);
    samples.resize(got);
    return samples;
}

const std::vector<float>& speech() {
    static const std::vector<float> samples = sixSecondsOfSpeech();
    return samples;
}

// The normal sentence closest to six seconds: the model the learner copies.
int sixSecondPage() {
    int best = 1;
    std::int64_t bestGap = INT64_MAX;
    for (int page = 1; page <= L::strip::pages; ++page) {
        const auto contour = content::decodeContour(package()->texts.at(N::modelContour(page, false)));
        const std::int64_t gap = std::llabs(contour->samples - sixSeconds);
        if (gap < bestGap) bestGap = gap, best = page;
    }
    return best;
}

void trackPitchOfATake(benchmark::State& state) {
    const auto& samples = speech();
    for (auto _ : state) {
        content::ContourTracker tracker;
        for (std::size_t at = 0; at < samples.size(); at += 1024)
            tracker.push(std::span(samples).subspan(at, std::min<std::size_t>(1024, samples.size() - at)));
        tracker.finish();
        benchmark::DoNotOptimize(tracker.contour().pitch.data());
    }
    const double seconds = double(samples.size()) / 44100.0;
    // Seconds of take tracked per second of one core: how many times real time.
    state.counters["times_real_time"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(trackPitchOfATake)->Unit(benchmark::kMillisecond);

// A microphone that hands the course whatever block the benchmark gives it.
class SpeechMicrophone : public services::Microphone {
public:
    services::Permission permission() const override { return services::Permission::Granted; }
    bool present() const override { return true; }
    void requestPermission() override {}
    void setSilenceLevel(double) override {}
    void setGain(double) override {}
    void setRate(int) override {}
    void attach(BlockHandler handler) override { handler_ = std::move(handler); }
    void detach() override { handler_ = nullptr; }
    void deliver(std::span<const float> block) {
        if (handler_) handler_(block);
    }

private:
    BlockHandler handler_;
};

void endOfRecordingToComparisonDrawn(benchmark::State& state) {
    headless::HeadlessDevice device;
    SpeechMicrophone microphone;
    headless::HeadlessSoundOutput sound;
    app::Course course{package(), services::Services{device, microphone, sound, sound}};
    course.start();
    auto& stage = course.stage();
    for (int i = 0; i < L::root::frames; ++i) stage.tick();
    const int page = sixSecondPage();
    stage.at(N::sentenceStrip).gotoAndStop(page);
    render::ArtCache cache;
    render::Renderer renderer(stage, cache);
    const int w = 1280, h = 800;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(target);
    renderer.draw(cr, w, h, {});
    const auto& samples = speech();
    const auto sayIt = stage.at(N::shadowSayIt).id();
    std::int64_t bound = 0;
    std::size_t takes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.click(sayIt);
        while (course.shadowing().status().activity == shadowing::Activity::Model) stage.tick();
        for (std::size_t at = 0;
             at < samples.size() && course.shadowing().status().activity == shadowing::Activity::Recording; at += 1024)
            microphone.deliver(std::span(samples).subspan(at, std::min<std::size_t>(1024, samples.size() - at)));
        bound = course.shadowing().status().bound;
        state.ResumeTiming();
        if (course.shadowing().status().activity == shadowing::Activity::Recording) stage.click(sayIt);
        takes += course.shadowing().take().size() > 0;
        renderer.draw(cr, w, h, {});
        cairo_surface_flush(target);
        state.PauseTiming();
        // The take plays out; the next round starts at rest.
        sound.play(std::size_t(sixSeconds) * 2);
        state.ResumeTiming();
    }
    state.counters["sentence_s"] = double(bound - L::shadowing::takeAllowance) / 44100.0;
    state.counters["takes"] = double(takes);
    if (const char* file = std::getenv("SHADOWING_BENCH_SCREENSHOT")) cairo_surface_write_to_png(target, file);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(endOfRecordingToComparisonDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
