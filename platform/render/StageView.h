#pragma once
// Everything a window (or the script driver) needs to show a stage and let
// a user work it: drawing at the window's size with exact fit, pointer and
// text input, the cursor, redraw decisions, screenshots and taps. The
// window side passes window pixels and a Cairo context; nothing here knows
// of SDL.

#include <cairo.h>

#include <filesystem>

#include "platform/clips/Stage.h"
#include "platform/render/ArtCache.h"
#include "platform/render/ContentFit.h"
#include "platform/render/HitTester.h"
#include "platform/render/Interaction.h"
#include "platform/render/PointerInput.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextEditor.h"

namespace render {

class StageView {
public:
    // `imageFolder`: where the package's PNG files are.
    explicit StageView(clips::Stage& stage, std::filesystem::path imageFolder = {});

    // The window's size in pixels. A window of zero or negative size
    // (minimised) keeps the last good one, so mapping never divides by zero.
    void resize(int windowWidth, int windowHeight);
    // The one mapping between window and design space that the app uses
    // too; here always exact fit.
    const ContentFit& fit() const { return fit_; }
    const FitTarget& target() const { return target_; }

    // Pointer input in window pixels.
    void pointerMove(double windowX, double windowY);
    void pointerPress(double windowX, double windowY);
    void pointerRelease(double windowX, double windowY);
    void pointerGone() { pointer_.leave(); }
    // Press and release at design coordinates, through hit testing.
    void tap(double designX, double designY);
    Cursor cursor() const { return pointer_.cursor(); }

    // The main loop calls this after ticking the stage: what lies under a
    // pointer that did not move may have changed; and a screen that has
    // drawn nothing for a while lets its kept images go.
    void afterTick();
    // Ticks without a frame drawn that count as one frame of standing.
    static constexpr int ticksPerStandingFrame = 30;
    void advanceClock(double seconds) { editor_.advanceClock(seconds); }

    TextEditor& editor() { return editor_; }
    // While true the window keeps text input (and the on-screen keyboard) on.
    bool wantsTextInput() const { return editor_.hasFocus(); }

    bool needsRedraw() const;
    // Draws onto `cr`, whose user space is the window's pixels.
    void draw(cairo_t* cr);
    // The frame shown, as a PNG of the design size; throws RenderError.
    void screenshot(const std::filesystem::path& file);

    Interaction interaction() const;
    PointerInput& pointer() { return pointer_; }
    HitTester& hits() { return hits_; }
    Renderer& renderer() { return renderer_; }

private:
    ContentFit fit_;
    FitTarget target_;
    ArtCache cache_;
    HitTester hits_;
    TextEditor editor_;
    PointerInput pointer_;
    Renderer renderer_;
    std::uint64_t framesSeen_ = 0;
    int ticksWithoutFrame_ = 0;
};

}  // namespace render
