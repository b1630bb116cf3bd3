#pragma once
// SDL with its dummy drivers for tests that need a window or an audio
// subsystem but no screen or sound card, and a small stage to point at:
// a button at (100, 100) 200 × 100 and an editable field at (100, 300)
// 400 × 40, on a 1280 × 800 design area.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/clips/Stage.h"

namespace sdltest {

class DummyVideo : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

inline clips::Element shapeOn(clips::Shape shape, int frame) {
    clips::Element e;
    e.kind = clips::Element::Kind::Shape;
    e.shape = std::move(shape);
    e.firstFrame = e.lastFrame = frame;
    return e;
}

inline clips::Shape box(double w, double h, clips::Rgba color) {
    clips::Shape s;
    s.kind = clips::Shape::Kind::Rect;
    s.w = w;
    s.h = h;
    s.fill.kind = clips::Paint::Kind::Solid;
    s.fill.color = color;
    return s;
}

inline clips::Element placed(int symbol, const std::string& name, double x, double y) {
    clips::Element e;
    e.kind = clips::Element::Kind::Child;
    e.symbol = symbol;
    e.instanceName = name;
    clips::Keyframe k;
    k.at.x = x;
    k.at.y = y;
    e.keys.push_back(k);
    return e;
}

inline std::shared_ptr<clips::Library> buttonAndField() {
    auto library = std::make_shared<clips::Library>();
    clips::Symbol root;
    root.name = "root";
    root.elements.push_back(shapeOn(box(1280, 800, {40, 40, 40, 255}), 1));
    root.elements.push_back(placed(1, "btn", 100, 100));
    root.elements.push_back(placed(2, "field", 100, 300));
    clips::Symbol button;
    button.name = "button";
    button.kind = clips::SymbolKind::Button;
    button.frameCount = 3;
    for (int f = 1; f <= 3; ++f) button.elements.push_back(shapeOn(box(200, 100, {200, 0, 0, 255}), f));
    clips::Symbol field;
    field.name = "field";
    field.kind = clips::SymbolKind::TextField;
    field.textField.editable = true;
    field.textField.width = 400;
    field.textField.height = 40;
    library->symbols = {root, button, field};
    library->rootSymbol = 0;
    library->finish();
    return library;
}

}  // namespace sdltest
