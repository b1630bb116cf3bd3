// A full screen of the course's kind of art: about 150 shapes (panels,
// rounded buttons, ellipses, curved paths, outlines, gradients) and 40 text
// items, drawn at the design size and at a larger window; and the idle
// frame, where nothing changed and nothing is drawn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/StageView.h"

namespace {

// Fills in only the kind and the colour. The gradient shapes below start from this paint and then
// switch kind and add stops.
clips::Paint solid(clips::Rgba c) {
    clips::Paint p;
    p.kind = clips::Paint::Kind::Solid;
    p.color = c;
    return p;
}

clips::Element shapeElement(clips::Shape s) {
    clips::Element e;
    e.shape = std::move(s);
    return e;
}

clips::Shape box(clips::Shape::Kind kind, double x, double y, double w, double h, clips::Rgba fill) {
    clips::Shape s;
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.fill = solid(fill);
    return s;
}

// One card of the screen: 6 shapes and 2 texts, placed as a child clip.
clips::Symbol card(int n) {
    using K = clips::Shape::Kind;
    clips::Symbol s;
    s.name = "card" + std::to_string(n);
    s.startsStopped = true;
    // The remainder is 0 to 159, so the tone stays within 60 to 219 and the cast to eight bits
    // loses nothing. Card 5 gets 60 + 185 % 160 = 85, and the twenty cards all differ because 37
    // and 160 share no factor.
    const auto tone = static_cast<std::uint8_t>(60 + (n * 37) % 160);
    auto panel = box(K::RoundRect, 0, 0, 220, 120, {tone, 200, 230, 255});
    panel.radius = 14;
    panel.stroke = solid({40, 60, 90, 255});
    panel.strokeWidth = 2;
    s.elements.push_back(shapeElement(panel));
    auto band = box(K::Rect, 0, 90, 220, 30, {0, 0, 0, 255});
    band.fill.kind = clips::Paint::Kind::Linear;
    band.fill.x0 = 0;
    band.fill.x1 = 220;
    band.fill.stops = {{0, {20, 90, 160, 255}}, {1, {120, 200, 250, 255}}};
    s.elements.push_back(shapeElement(band));
    s.elements.push_back(shapeElement(box(K::Ellipse, 10, 10, 40, 40, {250, 180, 40, 255})));
    auto star = box(K::Path, 0, 0, 0, 0, {230, 60, 60, 255});
    star.path = "M180 14 l8 16 18 2 -13 12 4 18 -17 -9 -17 9 4 -18 -13 -12 18 -2 z";
    s.elements.push_back(shapeElement(star));
    auto wave = box(K::Path, 0, 0, 0, 0, {0, 0, 0, 0});
    wave.fill.kind = clips::Paint::Kind::None;
    wave.path = "M10 70 c20 -20 40 20 60 0 s40 20 60 0 q20 -20 40 0 t40 0";
    wave.stroke = solid({30, 30, 120, 255});
    wave.strokeWidth = 3;
    s.elements.push_back(shapeElement(wave));
    auto badge = box(K::Ellipse, 60, 14, 28, 28, {0, 0, 0, 255});
    badge.fill.kind = clips::Paint::Kind::Radial;
    // The gradient sits on the badge's centre: 60 + 28 / 2 = 74 across and 14 + 28 / 2 = 28 down.
    // The 14 in x1 is half the badge's width, so these numbers must move with the box.
    badge.fill.x0 = 74;
    badge.fill.y0 = 28;
    badge.fill.x1 = 14;
    badge.fill.stops = {{0, {255, 255, 255, 255}}, {1, {90, 160, 60, 255}}};
    s.elements.push_back(shapeElement(badge));
    auto title = box(K::Text, 100, 14, 110, 30, {10, 20, 40, 255});
    title.text = "Lesson " + std::to_string(n + 1);
    title.font = "DejaVu Sans Bold 18";
    s.elements.push_back(shapeElement(title));
    auto line = box(K::Text, 8, 94, 204, 24, {255, 255, 255, 255});
    line.text = "How are you today?";
    line.font = "DejaVu Sans 16";
    line.align = clips::TextAlign::Center;
    s.elements.push_back(shapeElement(line));
    return s;
}

std::shared_ptr<clips::Library> screen() {
    auto lib = std::make_shared<clips::Library>();
    clips::Symbol root;
    root.name = "root";
    root.startsStopped = true;
    auto sky = box(clips::Shape::Kind::Rect, 0, 0, 1280, 800, {0, 0, 0, 255});
    sky.fill.kind = clips::Paint::Kind::Linear;
    sky.fill.y1 = 800;
    sky.fill.stops = {{0, {235, 245, 255, 255}}, {1, {180, 210, 240, 255}}};
    root.elements.push_back(shapeElement(sky));
    // This stores a copy, so from here on the root is changed through lib->symbols[0]; an element
    // added to the local root would not be drawn. The loop below indexes afresh each time because
    // push_back may move the symbols.
    lib->symbols.push_back(root);
    // 20 cards: 120 shapes and 40 texts; 29 loose shapes more on the root.
    for (int n = 0; n < 20; ++n) {
        lib->symbols.push_back(card(n));
        clips::Element e;
        e.kind = clips::Element::Kind::Child;
        // The root holds index 0, so card n is symbol n + 1.
        e.symbol = n + 1;
        e.instanceName = "card" + std::to_string(n);
        clips::Keyframe k;
        // Five cards to a row, 245 apart for a width of 220, and rows 150 apart for a height of
        // 120, so cards never overlap. Card 7 is in column 2 of row 1, at x 520 and y 190.
        k.at.x = 30 + (n % 5) * 245;
        k.at.y = 40 + (n / 5) * 150;
        e.keys.push_back(k);
        lib->symbols[0].elements.push_back(e);
    }
    for (int n = 0; n < 29; ++n) {
        // The last dot starts at 20 + 28 * 43 = 1224 and ends at 1254, inside the 1280 width. The
        // row at 680 lies below the last cards, which end at 610.
        auto dot = box(clips::Shape::Kind::Ellipse, 20 + n * 43, 680, 30, 30, {60, 120, 220, 255});
        dot.stroke = solid({255, 255, 255, 255});
        dot.strokeWidth = 2;
        lib->symbols[0].elements.push_back(shapeElement(dot));
    }
    lib->rootSymbol = 0;
    lib->finish();
    return lib;
}

// A started stage with its view, already drawn once, so that the timed loops exclude first-frame
// work. The view is declared after the stage it is built on and is therefore destroyed before it.
struct Screen {
    Screen(int w, int h) : stage(screen()), target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
        stage.start();
        view = std::make_unique<render::StageView>(stage);
        view->resize(w, h);
        cr = cairo_create(target.get());
        view->draw(cr);  // layouts and patterns are built on the first frame only
    }
    ~Screen() { cairo_destroy(cr); }
    clips::Stage stage;
    render::UniqueSurface target;
    std::unique_ptr<render::StageView> view;
    cairo_t* cr = nullptr;
};

// A settled screen: leaf clips are pasted from their kept pictures.
void drawScreen(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        s.view->draw(s.cr);
        // Flushing inside the loop makes cairo finish pending drawing, so that work is counted in
        // the iteration that caused it.
        cairo_surface_flush(s.target.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(drawScreen)
    ->Args({1280, 800})
    ->Args({1920, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Every shape rasterised again, as on the first frame of a new screen.
void drawScreenCold(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Set after the constructor's frame, so layouts and patterns are already built and the loop
    // measures the rasterising without them.
    s.view->renderer().keepLayerPictures(false);
    for (auto _ : state) {
        s.view->draw(s.cr);
        cairo_surface_flush(s.target.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(drawScreenCold)
    ->Args({1280, 800})
    ->Args({1920, 1200})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// What the main loop does on a frame where nothing changed.
void idleFrame(benchmark::State& state) {
    Screen s(1280, 800);
    for (auto _ : state) {
        s.view->afterTick();
        if (s.view->needsRedraw()) s.view->draw(s.cr);
        benchmark::DoNotOptimize(s.view->renderer().framesDrawn());
    }
    // The constructor draws exactly one frame, so a higher count means that needsRedraw() was true
    // somewhere in the loop and the timing is not that of an idle frame.
    if (s.view->renderer().framesDrawn() != 1) state.SkipWithError("an idle frame was drawn");
}
BENCHMARK(idleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every card under a colour transform: each is drawn through a group and
// its pixels transformed, every frame.
void drawTransformedScreen(benchmark::State& state) {
    Screen s(1280, 800);
    clips::ColorTransform tint;
    tint.redMultiplier = 0.996;
    tint.greenMultiplier = 0.478;
    tint.blueMultiplier = 0.082;
    // The names match the instance names given in screen(), and the loop bound must match its
    // number of cards. The tint is set once, outside the timed loop.
    for (int n = 0; n < 20; ++n) s.stage.at("card" + std::to_string(n)).setColorTransform(tint);
    for (auto _ : state) {
        s.view->draw(s.cr);
        cairo_surface_flush(s.target.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(drawTransformedScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void hitTest(benchmark::State& state) {
    Screen s(1280, 800);
    double x = 0;
    for (auto _ : state) {
        // The point runs along a slanting line, from y 100 at the left to about 528 at the right,
        // crossing cards and the gaps between them. The uneven step varies the points from one
        // sweep to the next.
        x = x >= 1279 ? 0 : x + 7.3;
        benchmark::DoNotOptimize(s.view->hits().clipAt({x, 100 + x / 3}));
    }
}
BENCHMARK(hitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
