// One clip with many children (1k, 4k, 16k small tiles): drawing every
// frame afresh and hit testing a point under the bottom tile. Both should
// grow with the number of children, not with its square.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/StageView.h"

namespace {

std::shared_ptr<clips::Library> tiles(int count) {
    auto lib = std::make_shared<clips::Library>();
    clips::Symbol root;
    root.name = "root";
    root.startsStopped = true;
    clips::Symbol tile;
    tile.name = "tile";
    tile.startsStopped = true;
    clips::Element square;
    square.shape.kind = clips::Shape::Kind::Rect;
    square.shape.w = 6;
    square.shape.h = 6;
    square.shape.fill.kind = clips::Paint::Kind::Solid;
    square.shape.fill.color = {40, 120, 200, 255};
    tile.elements.push_back(square);
    for (int n = 0; n < count; ++n) {
        clips::Element e;
        e.kind = clips::Element::Kind::Child;
        e.symbol = 1;
        e.instanceName = "t" + std::to_string(n);
        clips::Keyframe k;
        k.at.x = (n % 160) * 8;
        k.at.y = (n / 160) * 8 % 800;
        e.keys.push_back(k);
        root.elements.push_back(e);
    }
    lib->symbols.push_back(root);
    lib->symbols.push_back(tile);
    lib->rootSymbol = 0;
    lib->finish();
    return lib;
}

struct Tiles {
    explicit Tiles(int count)
        : stage(tiles(count)), target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800)) {
        stage.start();
        view = std::make_unique<render::StageView>(stage);
        view->resize(1280, 800);
        view->renderer().keepLayerPictures(false);
        cr = cairo_create(target.get());
    }
    ~Tiles() { cairo_destroy(cr); }
    clips::Stage stage;
    render::UniqueSurface target;
    std::unique_ptr<render::StageView> view;
    cairo_t* cr = nullptr;
};

void drawManyChildren(benchmark::State& state) {
    Tiles t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        t.view->draw(t.cr);
        cairo_surface_flush(t.target.get());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(drawManyChildren)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

// The point lies under the first tile only, so every child is looked at;
// the last tile is shown again before each test, so that the tree has
// changed and nothing found before stands.
void hitTestManyChildren(benchmark::State& state) {
    Tiles t(static_cast<int>(state.range(0)));
    clips::ClipHandle last = t.stage.at("t" + std::to_string(state.range(0) - 1));
    for (auto _ : state) {
        last.hide();
        last.show();
        benchmark::DoNotOptimize(t.view->hits().clipAt({3, 3}));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(hitTestManyChildren)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
