#pragma once
// A handle names a clip by its id for the length of one action or handler.
// Every operation on a clip that is not present (never was, or has been
// removed meanwhile) does nothing and reads as empty.

#include <string>
#include <string_view>

#include "platform/clips/Clip.h"

namespace clips {

class Stage;

class ClipHandle {
public:
    ClipHandle() = default;
    ClipHandle(Stage* stage, ClipId id) : stage_(stage), id_(id) {}

    bool present() const;
    Clip* get() const;
    ClipId id() const { return id_; }
    Stage* stage() const { return stage_; }

    // A dotted instance path below this clip ("stageg.stageg1.gramar1"; `*`
    // stands for any one child).
    ClipHandle at(std::string_view path) const;

    void gotoAndStop(int frame) const;
    void gotoAndStop(std::string_view label) const;
    void gotoAndPlay(int frame) const;
    void gotoAndPlay(std::string_view label) const;
    void play() const;
    void stop() const;
    void nextFrame() const;
    void prevFrame() const;
    void show() const;
    void hide() const;
    void setColorTransform(const ColorTransform&) const;
    void setButtonMode(bool) const;
    void setTakesPointer(bool) const;
    void setText(std::string) const;

    // Wiring under a key: wiring the same key again adds nothing.
    void on(PointerEvent, std::string_view key, Handler) const;
    void onSliderDrag(std::string_view key, SliderHandler) const;

    int frame() const;       // 0 when absent
    int frameCount() const;  // 0 when absent
    bool playing() const;
    bool visible() const;
    std::string currentLabel() const;  // "" when the frame carries none
    std::string text() const;
    double sliderValue() const;

private:
    Stage* stage_ = nullptr;
    ClipId id_ = 0;
};

}  // namespace clips
