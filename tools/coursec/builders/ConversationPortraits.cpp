/*
 * Draws one portrait per call into a single frame, from plain vector shapes. A speaker is painted
 * from a Look, a small set of colours and features found by the label's position among the speaker
 * labels, or derived from the label when the table has no row for it; the narrator gets a street
 * scene instead. Painting runs strictly from back to front through a Painter bound to the frame,
 * so the order of calls is the order of layers.
 */
#include "tools/coursec/builders/ConversationPortraits.h"
#include "content/Layouts.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationShapes.h"
#include "tools/coursec/builders/ConversationSpeakers.h"

namespace coursec::conversation {

namespace {

using clips::Rgba;

// Each style is split between hairBehind, for what hangs or stands behind the head, and hairFront,
// for what lies over the forehead. A new style needs a case in hairFront, which has no default and
// would otherwise draw nothing.
enum class Hair { Short, Crop, Curly, Balding, Bob, Long, Bun, Ponytail, Afro };

// The rows of the table fill this by position, so the order of the fields matters. A row ending in
// "true" has a beard; one ending in "false, true" has glasses only.
struct Look {
    Rgba skin, hair, shirt, backdrop;
    Hair hairStyle;
    bool beard = false, glasses = false;
};

Rgba hex(unsigned value) { return art::rgb(value); }

// Scales the three colour channels and keeps alpha; a factor below 1 darkens. Fractions are cut
// off, so 240 at 0.86 becomes 206. The clamp keeps a factor above 1 from leaving the byte range.
Rgba shade(Rgba c, double f) {
    auto ch = [f](std::uint8_t v) { return std::uint8_t(std::clamp(v * f, 0.0, 255.0)); };
    return Rgba{ch(c.r), ch(c.g), ch(c.b), c.a};
}

Rgba withAlpha(Rgba c, std::uint8_t a) {
    c.a = a;
    return c;
}

// One look per speaker of the course, so that the two people of a lesson
// never look alike and the twenty together cover many skin tones and styles;
// in the order of the speaker labels (the narrator, last, has no portrait).
const std::array<Look, content::layout::speakerLabels.size() - 1>& looks() {
    // Row i belongs to speaker label i, so a label inserted in the middle needs its row at the
    // same place. Too few rows would still compile and leave zeroed looks at the end; too many
    // would not compile.
    static const std::array<Look, content::layout::speakerLabels.size() - 1> table = {{
        {hex(0xF1CDAA), hex(0x1E1C24), hex(0xE8735A), hex(0xFCE3D4), Hair::Bob},                  // l1woman1
        {hex(0xC68C64), hex(0x3C281E), hex(0x2A9D8F), hex(0xD8F0EC), Hair::Curly},                // l1man1
        {hex(0xB07854), hex(0x16141A), hex(0x325AA0), hex(0xDCE6F8), Hair::Short, true},          // l2man1
        {hex(0xF5D6BE), hex(0xC86E32), hex(0x4C9A4C), hex(0xE4F4DC), Hair::Short},                // l2man2
        {hex(0xEEC8AF), hex(0xE6C878), hex(0x5A6E8C), hex(0xE6ECF4), Hair::Crop, false, true},    // l3man1
        {hex(0xA06946), hex(0x121014), hex(0xD9A21B), hex(0xFBF0D2), Hair::Short},                // l3man2
        {hex(0xEBC4A0), hex(0x181618), hex(0xC8383C), hex(0xFADCDC), Hair::Crop},                 // l4man1
        {hex(0xE6BEA5), hex(0xAAAAB0), hex(0x8A5A3C), hex(0xF0E6DC), Hair::Balding, true, true},  // l4man2
        {hex(0xDEAC82), hex(0x5A3720), hex(0x7A4FB0), hex(0xEEE2FA), Hair::Long},                 // l5woman1
        {hex(0x6E462D), hex(0x141214), hex(0xF08A24), hex(0xFDE9D2), Hair::Crop},                 // l5man1
        {hex(0xF8DCC8), hex(0xE8CF8A), hex(0x5AA0DC), hex(0xDDEEFB), Hair::Long},                 // l6woman1
        {hex(0xCD966E), hex(0x3A2418), hex(0x6E7B3A), hex(0xEEF0DC), Hair::Short, true},          // l6man1
        {hex(0xF0CDAA), hex(0x141216), hex(0xE2679A), hex(0xFCE0EC), Hair::Bun, false, true},     // l7woman1
        {hex(0xE1B496), hex(0x6A4428), hex(0x3C78C8), hex(0xDCE8F8), Hair::Short},                // l7man1
        {hex(0xF0CDB9), hex(0x8C3C1E), hex(0xF4F4F4), hex(0xD8EEF0), Hair::Short, false, true},   // l8man1
        {hex(0x785037), hex(0x121012), hex(0xE8B830), hex(0xFBF2D0), Hair::Afro},                 // l8woman1
        {hex(0xF5D7C3), hex(0x8A3A1C), hex(0x3E9A6A), hex(0xDFF3E8), Hair::Long},                 // l9woman1
        {hex(0x966441), hex(0x16141A), hex(0x6A6E78), hex(0xE6E8EE), Hair::Crop, true},           // l9man1
        {hex(0xF0D2B9), hex(0x9A6A42), hex(0x1F8A8A), hex(0xD6F0F0), Hair::Bun},                  // l10woman1
        {hex(0xAA7350), hex(0x101012), hex(0xB8327A), hex(0xF8DDEB), Hair::Ponytail},             // l10woman2
    }};
    return table;
}

// A speaker the table does not know still gets a face, picked from the
// label so that it stays the same from build to build.
Look fallbackLook(const std::string& label, const std::string& gender) {
    static const std::array<Rgba, 6> skins = {hex(0xF1CDAA), hex(0xC68C64), hex(0x8C5A3C),
                                              hex(0xE6BEA5), hex(0xA06946), hex(0x6E462D)};
    static const std::array<Rgba, 5> shirts = {hex(0x2A9D8F), hex(0xE8735A), hex(0x325AA0), hex(0x7A4FB0),
                                               hex(0xD9A21B)};
    // Skin and shirt are taken from different parts of one hash so that they vary separately: a
    // hash of 100 gives skin 4 and, from 100 / 7 = 14, shirt 4.
    const std::size_t h = std::hash<std::string>{}(label);
    const bool female = gender == "female";
    // Any gender other than "female", an empty one included, gets short hair.
    return Look{skins[h % skins.size()], hex(0x2A1C14), shirts[(h / 7) % shirts.size()], hex(0xE8EEF4),
                female ? Hair::Long : Hair::Short};
}

// Ties a symbol and a frame together so that the drawing code names neither. It holds only a
// reference to the symbol builder, which has to outlive it.
class Painter {
public:
    Painter(SymbolBuilder& s, int frame) : s_(s), frame_(frame) {}
    void fill(clips::Shape shape) { s_.shape(frame_, frame_, std::move(shape)); }
    void ellipse(double x, double y, double w, double h, Rgba c) { fill(art::ellipse(x, y, w, h, art::solid(c))); }
    void path(const std::string& d, Rgba c) { fill(art::path(d, art::solid(c))); }
    // An open line: outline only.
    void line(const std::string& d, Rgba c, double width) {
        // The empty fill matters: a filled open path would be closed into a solid patch instead of
        // a line.
        clips::Shape shape = art::path(d, clips::Paint{});
        fill(art::outlined(std::move(shape), c, width));
    }
    void ring(double x, double y, double w, double h, Rgba c, double width) {
        fill(art::outlined(art::ellipse(x, y, w, h, clips::Paint{}), c, width));
    }

private:
    SymbolBuilder& s_;
    int frame_;
};

// Has to run before the shirt, neck and head are painted, since they cover the middle of these
// shapes and leave only the hair around them. The styles without a case here have nothing behind
// the head.
void hairBehind(Painter& p, const Look& look) {
    switch (look.hairStyle) {
        case Hair::Bob:
            p.path(
                "M84 120 C80 56 116 36 150 36 C184 36 220 56 216 120 L218 186 C200 194 186 192 180 186 "
                "L120 186 C114 192 100 194 82 186 Z",
                look.hair);
            break;
        case Hair::Long:
            p.path(
                "M80 120 C76 50 116 32 150 32 C184 32 224 50 220 120 L228 238 C202 248 178 242 172 232 "
                "L128 232 C122 242 98 248 72 238 Z",
                look.hair);
            break;
        case Hair::Ponytail: p.path("M194 78 C240 86 246 162 226 214 C216 178 208 136 190 112 Z", look.hair); break;
        case Hair::Afro: p.ellipse(66, 18, 168, 150, look.hair); break;
        case Hair::Bun: p.ellipse(122, 12, 56, 48, look.hair); break;
        default: break;
    }
}

// Has to run after the head and before the face, so that the hairline covers the forehead while
// brows and glasses stay on top.
void hairFront(Painter& p, const Look& look) {
    const Rgba h = look.hair;
    switch (look.hairStyle) {
        case Hair::Short:
            p.path(
                "M92 118 C86 60 120 38 152 38 C186 38 216 62 208 118 C202 92 186 78 160 74 "
                "C146 86 118 88 92 118 Z",
                h);
            break;
        case Hair::Crop:
        case Hair::Bun:
        case Hair::Ponytail:
        case Hair::Afro:
            // Four styles share this hairline; the bun, ponytail and afro differ from the crop
            // only by what hairBehind has drawn.
            p.path(
                "M96 106 C96 62 122 46 150 46 C180 46 204 62 204 106 C196 82 180 70 150 70 "
                "C120 70 104 82 96 106 Z",
                h);
            break;
        case Hair::Curly:
            // Seven circles of 38 at steps of 19 overlap by half and form an arch: the middle one
            // sits at a height of 38, the outermost two at 62.
            for (int i = 0; i < 7; ++i) {
                const double x = 84 + i * 19.0, y = 38 + std::abs(3 - i) * 8.0;
                p.ellipse(x, y, 38, 38, h);
            }
            break;
        case Hair::Balding:
            // Two patches at the temples, mirrored about the face's middle at 150, leave the crown
            // bare.
            p.ellipse(84, 86, 24, 46, h);
            p.ellipse(192, 86, 24, 46, h);
            break;
        case Hair::Bob:
        case Hair::Long:
            p.path(
                "M94 108 C96 58 128 44 152 44 C182 44 206 60 206 108 C190 86 164 74 130 84 "
                "C114 90 102 98 94 108 Z",
                h);
            break;
    }
}

// Paints the features at fixed positions that fit the head ellipse drawn by person; moving or
// resizing the head means moving all of these. Only the colours, the beard and the glasses depend
// on the look.
void face(Painter& p, const Look& look) {
    const Rgba dark = hex(0x2A2024), line = shade(look.skin, 0.72);
    p.ellipse(124, 110, 13, 15, dark);
    p.ellipse(163, 110, 13, 15, dark);
    p.ellipse(128, 113, 4, 4, hex(0xFFFFFF));
    p.ellipse(167, 113, 4, 4, hex(0xFFFFFF));
    // The balding style gets brows darker than its hair: the table's pale grey with a blue of 176
    // drops to 123, which stands out better against the skin.
    const Rgba brow = look.hairStyle == Hair::Balding ? shade(look.hair, 0.7) : look.hair;
    p.line("M116 100 Q130 91 142 98", brow, 4);
    p.line("M158 98 Q170 91 184 100", brow, 4);
    p.line("M151 120 Q145 136 153 140", line, 3);
    // The low alpha lets the skin tone show through, so one blush colour serves all of them.
    p.ellipse(108, 132, 24, 13, withAlpha(hex(0xF07878), 70));
    p.ellipse(168, 132, 24, 13, withAlpha(hex(0xF07878), 70));
    // The beard covers the place of the usual mouth, so a bearded face gets its own, lighter mouth
    // line, painted last to stay visible on the hair.
    if (look.beard) {
        p.path(
            "M98 138 C102 188 128 204 150 204 C172 204 198 188 202 138 C194 160 176 170 150 170 "
            "C124 170 106 160 98 138 Z",
            look.hair);
        p.path("M130 148 Q150 138 170 148 Q150 154 130 148 Z", look.hair);
        p.line("M136 160 Q150 168 164 160", hex(0xF2E6E0), 3);
    } else {
        p.line("M132 152 Q150 168 168 152", hex(0x9A3C40), 4);
    }
    if (look.glasses) {
        // The rings end at 146 and begin again at 152, and the bridge spans exactly that gap. They
        // come last so that they lie over eyes and brows.
        p.ring(112, 100, 34, 28, dark, 3);
        p.ring(152, 100, 34, 28, dark, 3);
        p.line("M146 112 L152 112", dark, 3);
    }
}

// Paints a speaker in layers: backdrop, hair behind, shirt, collar, neck, ears, head, front hair
// and face. Each layer hides the rough edges of the one before, so a change of order would expose
// them.
void person(Painter& p, const Look& look) {
    const auto box = portraitPicture;
    p.fill(art::path(roundedTop(box.x, box.y, box.w, box.h, portraitCornerRadius),
                     art::radial(150, 110, 190, look.backdrop, shade(look.backdrop, 0.86))));
    hairBehind(p, look);
    p.path("M28 256 C28 214 78 198 150 198 C222 198 272 214 272 256 Z", look.shirt);
    // The collar's point reaches 232 and the neckline painted over it only 224, so a darker edge
    // of the shirt remains visible around the neck.
    p.path("M124 198 L150 232 L176 198 Z", shade(look.shirt, 0.8));
    // The neck is a little darker than the face, which sets the chin off from it; the head later
    // covers its top.
    p.fill(art::rect(130, 166, 40, 40, art::solid(shade(look.skin, 0.9))));
    p.path("M130 198 L150 224 L170 198 Z", shade(look.skin, 0.9));
    // The ears reach 10 under the head on either side, so only their outer halves show.
    p.ellipse(84, 104, 20, 32, shade(look.skin, 0.94));
    p.ellipse(196, 104, 20, 32, shade(look.skin, 0.94));
    p.ellipse(94, 50, 112, 134, look.skin);
    hairFront(p, look);
    face(p, look);
}

// A quiet evening street: the narrator's page shows where the story is, not
// who tells it.
void scene(Painter& p) {
    const auto box = portraitPicture;
    p.fill(art::path(roundedTop(box.x, box.y, box.w, box.h, portraitCornerRadius),
                     art::linear(0, 0, 0, box.h, hex(0x2E3A78), hex(0xF4A27A))));
    p.ellipse(206, 34, 54, 54, hex(0xFFE2B0));
    p.ellipse(50, 60, 4, 4, hex(0xFFFFFF));
    p.ellipse(110, 30, 3, 3, hex(0xFFFFFF));
    p.ellipse(150, 76, 3, 3, hex(0xFFFFFF));
    p.path("M0 190 C60 160 120 176 170 168 C220 160 260 170 300 176 L300 256 L0 256 Z", hex(0x5C4A7A));
    // Each row is a house's left edge, the height of its eaves and its width.
    const std::array<std::array<double, 3>, 4> houses = {
        {{18, 158, 60}, {98, 136, 56}, {172, 164, 52}, {240, 150, 48}}};
    for (const auto& h : houses) {
        const double x = h[0], top = h[1], w = h[2];
        p.fill(art::rect(x, top, w, 256 - top, art::solid(hex(0x27204A))));
        // The roof juts 4 beyond each wall and peaks 22 above the eaves, over the middle of the
        // house.
        p.path("M" + std::to_string(x - 4) + " " + std::to_string(top) + " L" + std::to_string(x + w / 2) + " " +
                   std::to_string(top - 22) + " L" + std::to_string(x + w + 4) + " " + std::to_string(top) + " Z",
               hex(0x27204A));
        // Rows start 14 below the eaves, 30 apart; columns stand 20 apart and must end at least 6
        // before the right wall. The first house, 60 wide with its eaves at 158, gets two rows of
        // two windows.
        for (double wy = top + 14; wy < 226; wy += 30)
            for (double wx = x + 8; wx + 12 <= x + w - 6; wx += 20)
                p.fill(art::rect(wx, wy, 12, 14, art::solid(hex(0xFFD36B))));
    }
    // The street is painted after the houses and covers their feet, along with the bottom of any
    // window that reaches below 232.
    p.fill(art::rect(0, 232, 300, 24, art::solid(hex(0x1C1838))));
    p.fill(art::rect(0, 242, 300, 4, art::solid(art::rgb(0xFFD36B, 90))));
}

}  // namespace

// Fills one frame of the persons symbol. The narrator is sorted out first because that label has
// no row in the table of looks.
void drawPortrait(SymbolBuilder& persons, int frame, const std::string& label, const CourseData& course) {
    Painter painter(persons, frame);
    if (label == content::layout::narratorLabel) {
        scene(painter);
        return;
    }
    const auto& labels = content::layout::speakerLabels;
    // A label that is not found gives the position past the last label, which is beyond the table
    // as well, so the one comparison below sends it to the fallback. The speaker's gender is
    // looked up only in that case.
    const auto known = std::size_t(std::find(labels.begin(), labels.end(), label) - labels.begin());
    person(painter, known < looks().size() ? looks()[known] : fallbackLook(label, speakerOf(course, label).gender));
}

}  // namespace coursec::conversation
