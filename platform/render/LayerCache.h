#pragma once
// Finished pictures of leaf clips (no live children), kept between frames.
// What a leaf draws follows from its symbol, the frame it shows and where
// on the target it lands (matrix and pixel grid), nothing else; so while
// those stay put, the next frame pastes the picture instead of rasterising
// its shapes again. A picture is made only once a clip has looked the same
// for two frames in a row, so that an animated clip does not pay for one
// every frame; pictures not used in a frame are dropped after it.

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/clips/Clip.h"

namespace render {

class LayerCache {
public:
    // A box in device space; inverted (x2 < x1) while nothing is in it.
    struct Box {
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    };
    // Where a clip is drawn, exactly: the user-to-device matrix and the
    // device offset of the surface drawn on (the target, or the group that
    // an ancestor's alpha or colour transform opened). Text placement
    // rounds in both spaces, so a picture is good only where both match.
    struct Where {
        cairo_matrix_t ctm{};
        double offsetX = 0, offsetY = 0;
    };
    struct Layer {
        cairo_surface_t* surface = nullptr;  // null: drew nothing
        int x = 0, y = 0;                    // where its pixel (0,0) lands in device space
        Box ink;                             // what drawing the clip afresh covers
    };

    // The most the pictures may hold on any screen.
    static constexpr std::size_t defaultCeiling = 64u << 20;
    // Never less than this, however small the screen.
    static constexpr std::size_t leastBudget = 8u << 20;

    explicit LayerCache(std::size_t ceiling = defaultCeiling) : ceiling_(ceiling), budget_(ceiling) {}

    // The budget for a screen of width × height: three screenfuls of
    // pixels (a backdrop as large as the screen, what stands on it, and a
    // section that opens over it all), within [leastBudget, the ceiling].
    // Two were measured to slow the grammar narration by a fifth: pictures
    // it needed found no room. Pictures kept stay; new ones wait for room.
    void fitScreen(int width, int height);
    std::size_t byteBudget() const { return budget_; }

    // The clip drawn at `frame`, at `where`. Null when no picture should be
    // used this time (first sighting, or a change); otherwise the layer,
    // whose surface may still have to be made (then `needsPicture` is set).
    Layer* use(clips::ClipId clip, int frame, const Where& where, bool& needsPicture);
    // What the clip covers when drawn at `frame` with `ctm`, if a picture of
    // it is kept there; counts no use. Device space does not depend on the
    // surface's offset, so neither does this.
    const Box* inkOf(clips::ClipId clip, int frame, const cairo_matrix_t& ctm) const;
    // Whether a picture of this many bytes still fits the memory budget;
    // when not, the clip is drawn directly and asks again next frame.
    bool affords(std::size_t bytes) const { return bytes_ + bytes <= budget_; }
    // Takes over the picture for the layer that use() asked for (null: the
    // clip draws nothing there).
    void keep(clips::ClipId clip, cairo_surface_t* picture, int x, int y, const Box& ink);
    // A clip not drawn this frame because its pixels stand keeps its picture.
    void keepAlive(clips::ClipId clip);
    // Drops the pictures not used in the frame just drawn.
    void endFrame();

    // An ARGB32 surface of at least this size, kept for drawing a frame in
    // part a slice of rows at a time (pixels left as the last slice left
    // them; device offset 0). Its bytes are not part of the budget: it is a
    // slice of the target. Pictures are drawn on their own pixels.
    cairo_surface_t* scratch(int width, int height);
    // A frame found unchanged: once the screen has stood for this many in a
    // row, the scratch (a slice of the screen) and the pictures go; the next
    // use maps a new scratch, whose pages cost nothing until drawn on, and
    // pictures come again as clips settle.
    static constexpr int scratchKeptWhileStanding = 8;
    void frameUnchanged();

    std::size_t layerCount() const;
    std::size_t bytes() const { return bytes_; }
    std::size_t scratchBytes() const;
    // Each picture kept: its clip and its bytes.
    template <class Visit>
    void forEachPicture(Visit&& visit) const {
        for (const auto& [id, e] : entries_)
            if (e.picture) visit(id, sizeOf(e), e.layer);
    }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    struct Entry {
        int frame = 0;
        Where where;
        int sightings = 0;
        bool used = false;
        bool made = false;
        Surface picture;
        Layer layer;
    };
    static std::size_t sizeOf(const Entry& e);

    std::unordered_map<clips::ClipId, Entry> entries_;
    std::size_t ceiling_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    Surface scratch_;
    int standing_ = 0;
};

}  // namespace render
