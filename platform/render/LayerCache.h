#pragma once
// Finished pictures of leaf clips (no live children), kept between frames.
// What a leaf draws follows from its symbol, the frame it shows and where
// on the target it lands, nothing else; so while those stay put, the next
// frame pastes the picture instead of rasterising its shapes again. A
// picture is made only once a clip has looked the same for two frames in a
// row, so that an animated clip does not pay for one every frame; pictures
// not used in a frame are dropped after it.

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/clips/Clip.h"

namespace render {

class LayerCache {
public:
    struct Layer {
        cairo_surface_t* surface = nullptr;  // null: drew nothing
        int x = 0, y = 0;                    // where its pixel (0,0) lands on the target
    };

    explicit LayerCache(std::size_t byteBudget = 64u << 20) : budget_(byteBudget) {}

    // The clip drawn at `frame` with the target matrix `ctm`. Null when no
    // picture should be used this time (first sighting, or a change);
    // otherwise the layer, whose surface may still have to be made (then
    // `needsPicture` is set).
    Layer* use(clips::ClipId clip, int frame, const cairo_matrix_t& ctm, bool& needsPicture);
    // The picture kept for exactly this, if any, without counting a use.
    const Layer* peek(clips::ClipId clip, int frame, const cairo_matrix_t& ctm) const;
    // Whether a picture of this many bytes still fits the memory budget;
    // when not, the clip is drawn directly and asks again next frame.
    bool affords(std::size_t bytes) const { return bytes_ + bytes <= budget_; }
    // Takes over the picture for the layer that use() asked for (null: the
    // clip draws nothing there).
    void keep(clips::ClipId clip, cairo_surface_t* picture, int x, int y);
    void endFrame();

    std::size_t layerCount() const;
    std::size_t bytes() const { return bytes_; }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Entry {
        int frame = 0;
        cairo_matrix_t ctm{};
        int sightings = 0;
        bool used = false;
        bool made = false;
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> picture;
        Layer layer;
    };
    static std::size_t sizeOf(const Entry& e);

    std::unordered_map<clips::ClipId, Entry> entries_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

}  // namespace render
