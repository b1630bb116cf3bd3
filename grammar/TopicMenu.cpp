#include "grammar/TopicMenu.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"
#include "content/TreeCheck.h"
#include "grammar/Narration.h"

namespace grammar {

namespace N = content::names;
namespace L = content::layout;
namespace T = L::tab;

namespace {

const L::Tab& tabInfo(int k) { return L::tabs[k - 1]; }
std::string tabPart(int k, std::string_view part) { return N::tab(k) + "." + std::string(part); }
std::string hoverClip(int k) { return tabPart(k, tabInfo(k).caption) + "." + std::string(tabInfo(k).hoverClip); }
std::string hoverButton(int k) { return tabPart(k, tabInfo(k).caption) + "." + std::string(tabInfo(k).hoverButton); }

// A click anywhere on tab k tells it and every tab after it to play: a
// closed tab opens, an open one holds, a moving one goes on.
void cascade(clips::Stage& stage, int k) {
    for (int j = k; j <= int(L::tabs.size()); ++j) stage.at(N::tab(j)).play();
}

// Closes tab k and every open tab before it.
void closeFrom(clips::Stage& stage, int k) {
    stage.at(N::tab(k)).gotoAndPlay("g3");
    for (int j = k - 1; j >= 1; --j)
        if (stage.at(N::tab(j)).currentLabel() == "g2") stage.at(N::tab(j)).gotoAndPlay("g3");
}

void wireHover(clips::Stage& stage, const std::string& control, int k) {
    clips::Stage* s = &stage;
    const std::string clip = hoverClip(k);
    const std::string in(tabInfo(k).hoverIn), out(tabInfo(k).hoverOut);
    stage.at(control).on(clips::PointerEvent::Enter, "hover", [s, clip, in] { s->at(clip).gotoAndPlay(in); });
    stage.at(control).on(clips::PointerEvent::Leave, "hover", [s, clip, out] { s->at(clip).gotoAndPlay(out); });
}

void leaveSection(clips::Stage& stage) {
    silenceNarration(stage);
    stage.at(N::grammarBackdrop).gotoAndPlay(2);
    stage.at(N::grammarMenu).gotoAndStop(L::menu::closed);
}

// Which tab a clip is, or lies in: the tab's instance name ends in its
// number. Tabs may share their symbol, so actions ask their own clip.
int tabNumberOf(const clips::Clip* clip) {
    for (; clip && clip->parent(); clip = clip->parent()) {
        for (int k = 1; k <= int(L::tabs.size()); ++k)
            if (clip->instanceName() == "movieClip_" + std::to_string(k) && clip->parent()->parent() &&
                clip->parent()->instanceName() == "grammer")
                return k;
    }
    return 0;
}

void installTab(clips::Stage& stage, int k) {
    clips::Stage* s = &stage;
    const std::string path = N::tab(k);
    auto forTab = [](auto body) {
        return [body](clips::ClipHandle self) {
            if (const int k = tabNumberOf(self.get())) body(self, k);
        };
    };
    content::bindAt(stage, path, T::closedRest, [](clips::ClipHandle self) { self.stop(); });
    content::bindAt(stage, path, T::openingFirst, forTab([s](clips::ClipHandle, int k) {
                        s->at(N::stage(tabInfo(k).stage)).gotoAndPlay("g1");
                    }));
    content::bindAt(stage, path, T::openRest, forTab([s](clips::ClipHandle self, int k) {
                        // The close rule runs first; the click then reaches the tab itself.
                        const std::string target = tabPart(k, tabInfo(k).target);
                        content::wireClick(*s, target, [s, k] { closeFrom(*s, k); });
                        wireHover(*s, target, k);
                        self.stop();
                    }));
    content::bindAt(stage, path, T::hold, [](clips::ClipHandle self) { self.gotoAndStop("g2"); });
    content::bindAt(stage, path, T::closingFirst, forTab([s](clips::ClipHandle, int k) {
                        s->at(N::stage(tabInfo(k).stage)).gotoAndPlay("g2");
                    }));
    content::bindAt(stage, path, tabInfo(k).endFrame, [](clips::ClipHandle self) { self.gotoAndStop("g1"); });
    content::bindAt(stage, tabPart(k, tabInfo(k).caption), tabInfo(k).captionWiresOn,
                    forTab([s](clips::ClipHandle self, int k) {
                        self.stop();
                        wireHover(*s, hoverButton(k), k);
                    }));
}

void installExitClip(clips::Stage& stage) {
    clips::Stage* s = &stage;
    auto placed = content::resolveStatic(stage.library(), N::grammarExit);
    if (!placed || !placed->parent) return;
    const int exitClip = *stage.library().findSymbol(placed->parent->name);
    stage.bindAction(exitClip, L::exitClip::wire, [s](clips::ClipHandle) {
        const std::string exit(N::grammarExit);
        content::wireHoverControl(*s, exit);
        content::wireClick(*s, exit, [s] { leaveSection(*s); });
        s->at(N::grammarBackdrop).gotoAndStop(2);
    });
    stage.bindAction(exitClip, L::exitClip::stop, [](clips::ClipHandle self) { self.stop(); });
}

}  // namespace

void installTopicMenu(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::bindAt(stage, N::grammarMenu, L::menu::closed, [](clips::ClipHandle self) { self.stop(); });
    content::bindAt(stage, N::grammarMenu, L::menu::openingFirst, [s](clips::ClipHandle) {
        for (int k = 1; k <= int(L::tabs.size()); ++k) content::wireClick(*s, N::tab(k), [s, k] { cascade(*s, k); });
    });
    content::bindAt(stage, N::grammarMenu, L::menu::open, [](clips::ClipHandle self) { self.stop(); });
    for (int k = 1; k <= int(L::tabs.size()); ++k) installTab(stage, k);
    installExitClip(stage);
}

}  // namespace grammar
