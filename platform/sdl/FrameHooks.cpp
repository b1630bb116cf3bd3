/*
 * Counts frames and writes screenshots on two triggers, a tick count and SIGUSR1. The signal
 * handler only raises a flag, which afterDrawing() polls from the loop before it makes and writes
 * the picture. The environment is read once, in the constructor; without a file name no handler is
 * installed and afterDrawing() returns at once.
 */
#include "platform/sdl/FrameHooks.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace sdl {

namespace {

// Signals that arrive before the next poll merge into one screenshot.
volatile std::sig_atomic_t screenshotAsked = 0;

extern "C" void askScreenshot(int) { screenshotAsked = 1; }

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

FrameHooks::FrameHooks() : file_(env("COURSE_SCREENSHOT_FILE")), announce_(env("COURSE_ANNOUNCE_FIRST_FRAME") == "1") {
    const std::string after = env("COURSE_SCREENSHOT_AFTER_FRAMES");
    if (!after.empty()) {
        char* end = nullptr;
        const unsigned long long n = std::strtoull(after.c_str(), &end, 10);
        // `end` stops at the first character not converted, so "12x" is refused; 0 is refused too,
        // as afterFrames_ uses it for "off".
        if (*end == '\0' && n > 0) afterFrames_ = n;
        else
            std::cerr << "course: COURSE_SCREENSHOT_AFTER_FRAMES must be a whole number above 0, got " << after << "\n";
    }
    if (!file_.empty()) {
        struct sigaction action {};
        action.sa_handler = askScreenshot;
        sigemptyset(&action.sa_mask);
        // Restartable system calls resume after the signal instead of failing with EINTR; waits
        // such as ppoll() still end early.
        action.sa_flags = SA_RESTART;
        signalInstalled_ = sigaction(SIGUSR1, &action, nullptr) == 0;
    }
}

FrameHooks::~FrameHooks() {
    if (signalInstalled_) std::signal(SIGUSR1, SIG_DFL);
}

void FrameHooks::frameShown() {
    ++shown_;
    if (shown_ == 1 && announce_) std::cerr << "course: first frame shown" << std::endl;
}

void FrameHooks::frameTicked() { ++ticked_; }

void FrameHooks::afterDrawing(const Picture& picture) {
    if (file_.empty()) return;
    const bool asked = screenshotAsked != 0;
    const bool due = afterFrames_ != 0 && !afterFramesWritten_ && ticked_ >= afterFrames_;
    if (!asked && !due) return;
    // Cleared before the picture is made, so a signal during the writing is kept for the next
    // turn. If both triggers coincide, one file serves them.
    screenshotAsked = 0;
    if (due) afterFramesWritten_ = true;
    if (render::UniqueSurface shown = picture()) writeScreenshot(shown.get(), file_);
}

void FrameHooks::writeScreenshot(cairo_surface_t* canvas, const std::string& file) {
    // Beside the target, so the rename stays within one directory.
    const std::string aside = file + ".part";
    cairo_surface_flush(canvas);
    const cairo_status_t status = cairo_surface_write_to_png(canvas, aside.c_str());
    if (status != CAIRO_STATUS_SUCCESS || std::rename(aside.c_str(), file.c_str()) != 0) {
        std::cerr << "course: cannot write the screenshot " << file << " ("
                  << (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "rename failed") << ")\n";
        std::remove(aside.c_str());
    }
}

}  // namespace sdl
