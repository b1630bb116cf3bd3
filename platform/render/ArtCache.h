#pragma once
// What drawing would otherwise rebuild every frame: Pango layouts (by text,
// font, width, alignment, spacing and underline), parsed path data and
// gradient patterns (by the library's immutable shapes), and PNG images
// (by file). Drawing and hit testing share one cache, so both see the same
// text metrics. The cache belongs to one library: shapes are keyed by their
// address, which stays put while the library lives.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/clips/Art.h"
#include "platform/render/GradientImages.h"
#include "platform/render/PathData.h"
#include "platform/render/ShapeCoverage.h"

namespace render {

struct TextRequest {
    std::string_view text;
    std::string_view font;
    double width = 0;  // > 0: wraps at this width and aligns within it
    clips::TextAlign align = clips::TextAlign::Left;
    double lineSpacing = 1.0;
    // Bytes [underlineFrom, underlineTo) of the text are underlined (the
    // input method's composition); empty when equal.
    std::size_t underlineFrom = 0, underlineTo = 0;
};

class ArtCache {
public:
    using Reporter = std::function<void(const std::string&)>;

    // Relative image paths are found in `imageFolder` (the package). Faults in
    // the art (bad path data, a missing image) go to `report` once each; by
    // default to stderr.
    explicit ArtCache(std::filesystem::path imageFolder = {}, Reporter report = {});
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // Valid until the frame after the next endFrame() that finds it unused.
    PangoLayout* layout(const TextRequest& request);
    // The pixel extents of a text shape's layout, kept by shape: a frame
    // drawn in part measures every text of the clips it draws, and most
    // lie outside the damage.
    struct TextExtents {
        PangoRectangle ink{}, logical{};
    };
    const TextExtents& textExtents(const clips::Shape& text);
    const PathData& path(const clips::Shape& shape, std::string_view symbolName);
    // Null when the image cannot be loaded (reported once).
    cairo_surface_t* image(const std::string& file, std::string_view symbolName);
    // Null for Paint::Kind::None and Solid, which need no pattern.
    cairo_pattern_t* gradient(const clips::Paint& paint);

    // Large radial gradient fills evaluated on device pixels, kept by what
    // they show for a few frames after their last use.
    GradientImages& gradientImages() { return gradientImages_; }
    // What shapes of plain colour cover, kept for a few frames after their
    // last use.
    CoverageCache& coverage() { return coverage_; }

    // Called once a frame is drawn: layouts that went unused in it are
    // dropped when there are many, so a field being typed into does not
    // pile up a layout per keystroke.
    void endFrame();

    std::size_t layoutCount() const { return layouts_.size(); }
    std::uint64_t layoutsBuilt() const { return layoutsBuilt_; }

private:
    struct LayoutEntry {
        PangoLayout* layout = nullptr;
        std::uint64_t lastUsed = 0;
    };
    // A layout's request, kept; looked up by the request itself (no key is
    // built per look-up: every text drawn looks its layout up every frame).
    struct LayoutKey {
        std::string text, font;
        double width = 0;
        clips::TextAlign align = clips::TextAlign::Left;
        double lineSpacing = 1.0;
        std::size_t underlineFrom = 0, underlineTo = 0;
        explicit LayoutKey(const TextRequest& r);
    };
    struct LayoutHash {
        using is_transparent = void;
        std::size_t operator()(const TextRequest& r) const;
        std::size_t operator()(const LayoutKey& k) const;
    };
    struct LayoutEqual {
        using is_transparent = void;
        bool operator()(const LayoutKey& a, const LayoutKey& b) const;
        bool operator()(const TextRequest& r, const LayoutKey& k) const;
        bool operator()(const LayoutKey& k, const TextRequest& r) const { return (*this)(r, k); }
    };
    struct PatternDeleter {
        void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
    };
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };

    std::filesystem::path imageFolder_;
    Reporter report_;
    PangoContext* context_ = nullptr;
    std::unordered_map<LayoutKey, LayoutEntry, LayoutHash, LayoutEqual> layouts_;
    std::unordered_map<const clips::Shape*, PathData> paths_;
    std::unordered_map<const clips::Shape*, TextExtents> textExtents_;
    std::unordered_map<const clips::Paint*, std::unique_ptr<cairo_pattern_t, PatternDeleter>> gradients_;
    std::unordered_map<std::string, std::unique_ptr<cairo_surface_t, SurfaceDeleter>> images_;
    GradientImages gradientImages_;
    CoverageCache coverage_;
    std::uint64_t frame_ = 1;
    std::uint64_t layoutsBuilt_ = 0;
};

// Sets a solid colour as the source.
void setSourceColor(cairo_t* cr, clips::Rgba color);

}  // namespace render
