// What the main screen stands on (the decorative clip l1) and the opening
// title that the introduction shows before the main screen comes in.

#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/Geometry.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace {

struct CourseName {
    std::string main, level;
};

// "Everyday English, Level 1" reads best as a name over its level.
CourseName splitName(const std::string& name) {
    const auto comma = name.find(", ");
    if (comma == std::string::npos) return {name, ""};
    return {name.substr(0, comma), name.substr(comma + 2)};
}

clips::Shape ground(clips::Rgba top, clips::Rgba bottom) {
    const auto& d = geometry::design;
    return art::rect(0, 0, d.w, d.h, art::linear(0, 0, 0, d.h, top, bottom));
}

// A soft light fading out to nothing at its rim.
clips::Shape glow(double cx, double cy, double r, clips::Rgba c) {
    clips::Rgba clear = c;
    clear.a = 0;
    return art::ellipse(cx - r, cy - r, 2 * r, 2 * r, art::radial(cx, cy, r, c, clear));
}

void buildMainBackdrop(BuildContext& ctx) {
    const auto& d = geometry::design;
    auto& b = ctx.library.symbol("main.backdrop", 1).startsStopped();
    b.shape(1, 1, ground(palette::groundTop(), palette::groundBottom()));
    b.shape(1, 1, glow(120, 10, 420, art::rgb(0x2a4a86, 90)));
    b.shape(1, 1, glow(1200, 760, 420, art::rgb(0xffb23e, 22)));

    const auto name = splitName(ctx.course.about.name);
    const auto& logo = layout::logo;
    b.shape(1, 1, art::roundRect(logo.x, logo.y + 14, 8, logo.h - 28, 4, art::solid(palette::accent())));
    b.shape(
        1, 1,
        line(logo.x + 20, logo.y + 12, logo.w - 20, 36, name.main, 24, true, palette::ink(), clips::TextAlign::Left));
    if (!name.level.empty())
        b.shape(1, 1,
                line(logo.x + 20, logo.y + 48, logo.w - 20, 28, name.level, 17, false, palette::accent(),
                     clips::TextAlign::Left));

    b.shape(1, 1, line(0, d.h - 56, d.w, 24, ctx.course.about.privacy, 13, false, palette::inkMuted()));
}

// The settings' card arrives with the settings, so it is a clip of its own.
void buildSettingsCard(BuildContext& ctx) {
    const auto& s = layout::settingsCard;
    auto& c = ctx.library.symbol("main.settingsCard", 1).startsStopped();
    c.shape(1, 1,
            art::outlined(art::roundRect(0, 0, s.w, s.h, 18, art::solid(art::rgb(0x15233f, 200))), palette::cardEdge(),
                          1.5));
}

void buildSplash(BuildContext& ctx) {
    const auto& box = layout::splash::name;
    auto& s = ctx.library.symbol("main.splash", 1).startsStopped();
    s.shape(1, 1, ground(art::rgb(0x0b1528), art::rgb(0x14264a)));
    s.shape(1, 1, glow(box.x + box.w / 2, box.y + 120, 420, art::rgb(0x3a66b0, 70)));

    const auto name = splitName(ctx.course.about.name);
    auto& title = ctx.library.symbol("main.splashName", 1).startsStopped();
    title.shape(1, 1, line(box.x, box.y, box.w, 64, name.main, 50, true, palette::ink()));
    if (!name.level.empty())
        title.shape(1, 1, line(box.x, box.y + 68, box.w, 40, name.level, 28, false, palette::accent()));
    title.shape(1, 1, art::roundRect(box.x + box.w / 2 - 40, box.y + 124, 80, 6, 3, art::solid(palette::accent())));
}

}  // namespace

// The name and the welcome are clips of their own so that each can make
// its own entrance over the opening's ground.
void buildBackdrop(BuildContext& ctx) {
    buildMainBackdrop(ctx);
    buildSettingsCard(ctx);
    buildSplash(ctx);
    auto& welcome = ctx.library.symbol("main.welcome", 1).startsStopped();
    const auto& box = layout::splash::name;
    welcome.shape(1, 1, line(0, 0, box.w, 34, "Welcome!", 26, true, palette::ink()));
    welcome.shape(1, 1,
                  line(0, 40, box.w, 30, "Listen, read and speak, one sentence at a time.", 20, false, palette::ink()));
}

}  // namespace coursec::mainscreen
