// The course on a real screen. Everything runs on this one thread, in turn:
// events, ticks of the clip clock, the mixer's and the microphone's main-
// thread service, drawing. Every handler runs to its end before the next
// event or tick, so nothing the course does needs a lock.

#include "app/Interactive.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Course.h"
#include "app/Heap.h"
#include "platform/render/ContentFit.h"
#include "platform/render/StageView.h"
#include "platform/sdl/DeviceClock.h"
#include "platform/sdl/EventWait.h"
#include "platform/sdl/FrameHooks.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlMicrophone.h"
#include "platform/sdl/SoundDevice.h"
#include "platform/sdl/TickPacer.h"
#include "platform/sdl/Window.h"

namespace app {

namespace {

// Ticks run in one turn before events and drawing get their turn again;
// a longer backlog is worked off over the next turns.
constexpr int maxTicksPerTurn = 4;
// A flood of pointer motion must not hold the clip clock back.
constexpr int maxEventsPerTurn = 64;
// How far ahead of its due frame each tick runs.
constexpr std::int64_t leadFrames = std::int64_t(sdl::TickPacer::leadMilliseconds) * audio::sampleRate / 1000;

std::chrono::nanoseconds performanceClock() {
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 count = SDL_GetPerformanceCounter();
    // Whole seconds apart from the rest, so the product cannot overflow.
    const Uint64 seconds = count / frequency, rest = count % frequency;
    return std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest * 1'000'000'000ull / frequency);
}

// SDL for the length of the run, and the quit signals, which the course
// takes itself where SDL would have.
class SdlSession {
public:
    SdlSession() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // The course's idle mode decides about the screen saver, not SDL.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
        ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }
    const sdl::QuitSignals& quitSignals() const { return quitSignals_; }

private:
    sdl::QuitSignals quitSignals_;
    bool ok_ = false;
};

// How long the loop may sleep before the next tick falls due at `due`:
// never longer than one tick.
std::chrono::nanoseconds timeUntil(std::chrono::nanoseconds due, std::chrono::nanoseconds now) {
    constexpr std::chrono::nanoseconds oneTick = std::chrono::nanoseconds(std::chrono::seconds(1)) / 30;
    return std::clamp(due - now, std::chrono::nanoseconds(0), oneTick);
}

class InteractiveRun {
public:
    InteractiveRun(std::shared_ptr<const clips::Library> library, const CommandLine& line, sdl::Window& window,
                   const sdl::QuitSignals& quitSignals)
        : quitSignals_(quitSignals),
          window_(window),
          fit_(library->width, library->height),
          sound_(library, performanceClock),
          device_(&window_, fit_),
          course_(library, services::Services{device_, microphone_, sound_.mixer(), sound_.mixer()}),
          view_(course_.stage(), findPackage(line)),
          input_(view_, device_, window_, fit_),
          samplesPerTick_(library->samplesPerFrame()),
          secondsPerTick_(1.0 / std::max(library->frameRate, 1)) {}

    int run();

private:
    // Each returns the exit status once the run ends.
    std::optional<int> handleEvent(const SDL_Event& event);
    std::optional<int> tick();
    // The device's count by the smoothed clock, the ticks' lead ahead and
    // two milliseconds more: a wait may end a little early (SDL's, where the
    // loop cannot sleep on the display itself, counts in whole
    // milliseconds), and a tick that falls due that soon is run now rather
    // than after another wake-up.
    std::int64_t framesNow();
    void draw();
    // The window's picture for a screenshot (FrameHooks::Picture).
    render::UniqueSurface picture();
    std::optional<int> quitting() const { return device_.exitCode(); }

    const sdl::QuitSignals& quitSignals_;
    sdl::Window& window_;
    render::ContentFit fit_;
    sdl::SoundDevice sound_;
    sdl::SdlMicrophone microphone_;
    sdl::SdlDevice device_;
    Course course_;
    render::StageView view_;
    sdl::InputRouter input_;
    sdl::FrameHooks hooks_;
    TrimWhenStanding heap_;
    sdl::EventWait events_{window_.handle(), quitSignals_.wakeFd()};
    std::optional<sdl::TickPacer> pacer_;
    sdl::DeviceClock deviceClock_{audio::sampleRate};
    std::int64_t samplesPerTick_;
    double secondsPerTick_;
    bool redrawForced_ = true;
    unsigned layoutShown_ = 0;
    // What each tick makes heard, its room kept from tick to tick.
    std::vector<clips::HeardSound> heard_;
};

int InteractiveRun::run() {
    audio::Mixer& mixer = sound_.mixer();
    const std::int64_t startFrame = mixer.framesPlayed();
    course_.start();
    if (auto code = quitting()) return *code;
    mixer.update(course_.stage().heardSounds(), startFrame);
    pacer_.emplace(samplesPerTick_, startFrame);
    for (;;) {
        draw();
        hooks_.afterDrawing([this] { return picture(); });
        framesNow();
        events_.wait(timeUntil(deviceClock_.timeOf(pacer_->nextDue() - leadFrames), performanceClock()));
        // A quit signal ends the run as the quit control does.
        if (quitSignals_.raised()) return 0;
        events_.pump(performanceClock());
        SDL_Event event;
        for (int handled = 0;
             handled < maxEventsPerTurn && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
             ++handled)
            if (auto code = handleEvent(event)) return *code;
        if (auto code = tick()) return *code;
        mixer.serviceGenerated();
        if (auto code = quitting()) return *code;
        microphone_.service();
        if (auto code = quitting()) return *code;
        input_.syncWindow();
    }
}

std::optional<int> InteractiveRun::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return 0;
    if (input_.handle(event)) return quitting();
    if (event.type == SDL_AUDIODEVICEREMOVED) {
        if (event.adevice.iscapture) microphone_.deviceRemoved(event.adevice.which);
        else sound_.deviceRemoved(event.adevice.which);
    }
    if (event.type == SDL_APP_WILLENTERBACKGROUND) device_.setActive(false);
    if (event.type == SDL_APP_DIDENTERFOREGROUND) device_.setActive(true);
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        window_.resetTexture();
        window_.present();
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_.id()) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: return 0;
            case SDL_WINDOWEVENT_FOCUS_GAINED: device_.setActive(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: device_.setActive(false); break;
            // Where the picture is kept, showing it again needs no drawing.
            case SDL_WINDOWEVENT_EXPOSED:
                if (window_.keepsPicture()) window_.present();
                else redrawForced_ = true;
                break;
            default: break;
        }
    }
    return quitting();
}

std::int64_t InteractiveRun::framesNow() {
    const audio::Mixer::Position position = sound_.mixer().position();
    deviceClock_.observe(position.frames, position.at);
    return deviceClock_.framesAt(performanceClock()) + leadFrames + 2 * audio::sampleRate / 1000;
}

std::optional<int> InteractiveRun::tick() {
    audio::Mixer& mixer = sound_.mixer();
    clips::Stage& stage = course_.stage();
    const std::int64_t now = framesNow();
    for (int n = 0; n < maxTicksPerTurn; ++n) {
        const auto due = pacer_->next(now);
        if (!due) break;
        stage.tick();
        hooks_.frameTicked();
        stage.heardSounds(heard_);
        mixer.update(heard_, *due);
        if (auto code = quitting()) return code;
        view_.afterTick();
        heap_.afterTick(view_.renderer().framesDrawn());
        view_.advanceClock(secondsPerTick_);
        if (auto code = quitting()) return code;
    }
    return std::nullopt;
}

void InteractiveRun::draw() {
    // A new size brings a new, blank canvas.
    if (window_.prepare()) redrawForced_ = true;
    if (!window_.frameSurface()) return;  // minimised: nothing to draw on
    const render::FitTarget target = window_.target();
    const render::FitRect rect = fit_.rect(target);
    const int width = int(std::lround(rect.width)), height = int(std::lround(rect.height));
    const render::Interaction now = view_.interaction();
    if (device_.layoutRevision() != layoutShown_) redrawForced_ = true;
    if (!redrawForced_ && !view_.renderer().needsRedraw(width, height, now)) return;
    view_.renderer().sendSlicesTo(window_.slices());
    const bool fills =
        rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= target.width && rect.y + rect.height >= target.height;
    // What the design area leaves uncovered stays black, as letterboxing does.
    if (!fills && redrawForced_) window_.blackOutside(rect);
    cairo_t* cr = cairo_create(window_.frameSurface());
    cairo_translate(cr, std::round(rect.x), std::round(rect.y));
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    if (redrawForced_) {
        view_.renderer().draw(cr, width, height, now);
        cairo_destroy(cr);
        window_.present();
    } else {
        // The window keeps the last frame: only what changed is drawn and shown.
        const cairo_region_t* drawn = view_.renderer().drawChanges(cr, width, height, now);
        cairo_destroy(cr);
        if (cairo_region_is_empty(drawn)) return;
        std::vector<SDL_Rect> rects(std::size_t(cairo_region_num_rectangles(drawn)));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(drawn, int(i), &r);
            rects[i] = SDL_Rect{r.x, r.y, r.width, r.height};
        }
        window_.present(rects);
    }
    hooks_.frameShown();
    redrawForced_ = false;
    layoutShown_ = device_.layoutRevision();
}

render::UniqueSurface InteractiveRun::picture() {
    if (cairo_surface_t* canvas = window_.canvas()) return render::UniqueSurface(cairo_surface_reference(canvas));
    if (!window_.frameSurface()) return nullptr;
    // No picture of the window is kept: the frame on show is drawn afresh,
    // where the window shows it.
    const render::FitTarget target = window_.target();
    const render::FitRect rect = fit_.rect(target);
    const int width = int(std::lround(rect.width)), height = int(std::lround(rect.height));
    render::UniqueSurface frame = view_.renderer().renderImage(width, height, view_.interaction());
    if (std::lround(rect.x) == 0 && std::lround(rect.y) == 0 && width == int(target.width) &&
        height == int(target.height))
        return frame;
    render::UniqueSurface shown(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(target.width), int(target.height)));
    cairo_t* cr = cairo_create(shown.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, frame.get(), std::round(rect.x), std::round(rect.y));
    cairo_paint(cr);
    cairo_destroy(cr);
    return shown;
}

// Made while the package is read, hidden: it shows only once the package
// proved good. Null where no window can be made, with `why`.
std::unique_ptr<sdl::Window> hiddenWindow(const CommandLine& line, std::string& why) {
    sdl::Window::Options options;
    options.windowed = line.windowed;
    options.hidden = true;
    try {
        return std::make_unique<sdl::Window>(options);
    } catch (const sdl::NoDisplay& e) {
        why = e.what();
        return nullptr;
    }
}

int noDisplay(const std::string& why) {
    std::cerr << "course: no display (" << why
              << "); there is nothing to show. course --headless --script FILE runs without one.\n";
    return 1;
}

}  // namespace

int runInteractive(const PackageLoader& load, const CommandLine& line) {
    // Where no thread can be made, the package is read when it is asked for.
    auto loading = std::async(std::launch::async | std::launch::deferred, load);
    SdlSession sdl;
    std::string noWindow;
    const std::unique_ptr<sdl::Window> window = sdl.ok() ? hiddenWindow(line, noWindow) : nullptr;
    std::shared_ptr<const clips::Library> library = loading.get();
    // The package was read on the loading thread, whose freed JSON would
    // otherwise stay resident.
    returnFreedMemory();
    if (!sdl.ok()) return noDisplay(SDL_GetError());
    // With no screen SDL falls back on drivers that show nothing; those
    // count only when asked for by name (tests, measurements).
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
        return noDisplay("no screen found; SDL offers only its \"" + driver + "\" driver");
    if (!window) return noDisplay(noWindow);
    window->show(int(std::lround(library->width)), int(std::lround(library->height)));
    try {
        InteractiveRun run(std::move(library), line, *window, sdl.quitSignals());
        return run.run();
    } catch (const sdl::NoDisplay& e) {
        return noDisplay(e.what());
    }
}

}  // namespace app
