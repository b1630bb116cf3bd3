#pragma once
// Hooks for tests and measurements, switched on by the environment and idle
// otherwise:
//   COURSE_SCREENSHOT_FILE=F         where screenshots go (PNG of the window);
//   COURSE_SCREENSHOT_AFTER_FRAMES=N one screenshot once N frames have run,
//                                    whether or not they changed the picture;
//   SIGUSR1                          (with the file set) a screenshot of the
//                                    frame on show, at the next loop turn;
//   COURSE_ANNOUNCE_FIRST_FRAME=1    "course: first frame shown" on stderr.
// Each screenshot replaces the file at once (written aside, then renamed),
// so a reader never sees half a picture.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/Renderer.h"

namespace sdl {

class FrameHooks {
public:
    // Reads the environment.
    FrameHooks();
    ~FrameHooks();
    FrameHooks(const FrameHooks&) = delete;
    FrameHooks& operator=(const FrameHooks&) = delete;

    // After each frame presented.
    void frameShown();
    // After each frame run (a tick of the course's clock), drawn or not.
    void frameTicked();
    // The picture of the window that a screenshot shows, made only when one
    // is due: the window's canvas, or the frame on show drawn afresh.
    using Picture = std::function<render::UniqueSurface()>;
    // Every loop turn after drawing: a screenshot asked for by signal, and
    // the one due after N frames (on a still screen, of the last one
    // drawn). Taken right after drawing, either is the frame on show.
    void afterDrawing(const Picture& picture);

    static void writeScreenshot(cairo_surface_t* canvas, const std::string& file);

private:
    std::string file_;
    std::uint64_t afterFrames_ = 0;
    std::uint64_t shown_ = 0;
    std::uint64_t ticked_ = 0;
    bool afterFramesWritten_ = false;
    bool announce_ = false;
    bool signalInstalled_ = false;
};

}  // namespace sdl
