// The grammar section `grammar`: its backdrop, the narration container and
// the topic menu, stacked in that order.

#include <array>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/GrammarLessons.h"
#include "tools/coursec/builders/GrammarNarration.h"
#include "tools/coursec/builders/GrammarParts.h"
#include "tools/coursec/builders/GrammarQuizRecorderKit.h"

namespace coursec {

namespace N = content::names;

namespace grammar {

namespace L = content::layout;

namespace {

constexpr const char* backdropSymbol = "grammar.backdrop";
constexpr const char* backdropLoopSymbol = "grammar.backdrop.loop";
constexpr int backdropFade = 16;
constexpr int loopFrames = 240;  // 8 s: slow enough to stay in the background

void makeBackdropLoop(LibraryBuilder& lib) {
    auto& s = lib.symbol(backdropLoopSymbol, loopFrames);
    s.shape(1, loopFrames,
            art::rect(0, 0, 1280, 800, art::linear(0, 0, 0, 800, art::rgb(0xdde7f0), art::rgb(0xf5efe6))));
    // Soft light drifting and back, ending where it began so the loop joins.
    struct Glow {
        double x, y, dx, dy, size;
        unsigned colour;
    };
    constexpr Glow glows[] = {
        {120, 180, 140, 60, 520, 0xffffff}, {760, 420, -120, -80, 640, 0xfde3c8}, {980, 60, -80, 100, 420, 0xd4e6f5}};
    const int half = loopFrames / 2;
    for (const Glow& g : glows) {
        s.shape(1, loopFrames,
                art::ellipse(
                    0, 0, g.size, g.size,
                    art::radial(g.size / 2, g.size / 2, g.size / 2, art::rgb(g.colour, 150), art::rgb(g.colour, 0))),
                {art::at(1, g.x, g.y, 1, true), art::at(half, g.x + g.dx, g.y + g.dy, 1, true),
                 art::at(loopFrames, g.x, g.y, 1)});
    }
}

}  // namespace

// grammarbackground plays freely over the main screen while the section is
// closed and is held on frame 2 while it is open, so only frame 2 shows
// anything: it brings in a clip that fades the backdrop in and lets its
// drift loop on. Passing frame 2 for one frame while playing freely makes
// that clip on its empty first frame and removes it again unseen.
void buildBackground(LibraryBuilder& lib) {
    makeBackdropLoop(lib);
    auto& fadeIn = lib.symbol(backdropSymbol, backdropFade).stop(backdropFade);
    fadeIn.child("", backdropLoopSymbol, 2, backdropFade, sectionkit::fade(0, 0, 2, backdropFade, 0, 1));
    auto& s = lib.symbol(backgroundSymbol, L::backgroundFrames);
    s.child("", backdropSymbol, 2, 2);
}

std::string_view topic(int lesson) {
    // No-break spaces hold "a, an, the" together, so a narrow tab breaks
    // the title after its colon.
    static constexpr std::array<std::string_view, 6> topics = {
        "The verb to be", "Present simple", "Articles: a,\u00A0an,\u00A0the",
        "Some and any",   "Much and many",  "Present continuous"};
    if (lesson < 1 || lesson > 6) throw std::out_of_range("no grammar lesson " + std::to_string(lesson));
    return topics[std::size_t(lesson - 1)];
}

}  // namespace grammar

void buildGrammar(BuildContext& ctx) {
    grammar::buildBackground(ctx.library);
    const auto lessons = grammar::loadGrammar(ctx.options.courseFolder);
    grammar::buildNarration(ctx, lessons);
    grammar::buildStages(ctx.library, lessons);
    grammar::buildMenu(ctx.library);
    auto& section = ctx.library.symbol(N::leaf(N::grammarSection), 1);
    section.child(N::leaf(N::grammarBackdrop), grammar::backgroundSymbol, 1, 1);
    section.child(N::leaf(N::narrations), grammar::narrationsSymbol, 1, 1);
    section.child(N::leaf(N::grammarMenu), grammar::menuSymbol, 1, 1);
}

}  // namespace coursec
