#include "grammar/TopicMenu.h"

#include <memory>
#include <vector>

#include "content/Installer.h"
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
    stage.at(N::tab(k)).gotoAndPlay(T::closingLabel);
    for (int j = k - 1; j >= 1; --j)
        if (stage.at(N::tab(j)).currentLabel() == T::openLabel) stage.at(N::tab(j)).gotoAndPlay(T::closingLabel);
}

// Entering and leaving `control` play tab k's hover clip in and out.
content::Wiring hover(const content::Installer& in, const std::string& control, int k) {
    clips::Stage* s = &in.stage();
    const std::string clip = hoverClip(k);
    const std::string enter(tabInfo(k).hoverIn), leave(tabInfo(k).hoverOut);
    return [s, clip, enter, leave, c = in.control(control, "tab " + std::to_string(k) + "'s hover look")] {
        c.onHover([s, clip, enter] { s->at(clip).gotoAndPlay(enter); },
                  [s, clip, leave] { s->at(clip).gotoAndPlay(leave); });
    };
}

void leaveSection(clips::Stage& stage) {
    silenceNarration(stage);
    stage.at(N::grammarBackdrop).gotoAndPlay(L::backdropShown);
    stage.at(N::grammarMenu).gotoAndStop(L::menu::closed);
}

// Which tab a clip is, or lies in: the tab's instance name ends in its
// number. Tabs may share their symbol, so actions ask their own clip.
int tabNumberOf(const clips::Clip* clip) {
    for (; clip && clip->parent(); clip = clip->parent()) {
        for (int k = 1; k <= int(L::tabs.size()); ++k)
            if (clip->instanceName() == N::leafOf(N::tab(k)) && clip->parent()->parent() &&
                clip->parent()->instanceName() == N::leafOf(N::grammarMenu))
                return k;
    }
    return 0;
}

// The wirings that tab k's actions run: its target's close rule and hover
// look when it opens, its caption's hover look when the caption stops.
struct TabWirings {
    content::Wiring opened, captionStopped;
};

void installTab(const content::Installer& in, int k, std::shared_ptr<std::vector<TabWirings>> wirings) {
    clips::Stage* s = &in.stage();
    const std::string path = N::tab(k);
    const std::string target = tabPart(k, tabInfo(k).target);
    wirings->push_back(
        {content::together({in.onClick(target, "close tab " + std::to_string(k), [s, k] { closeFrom(*s, k); }),
                            hover(in, target, k)}),
         hover(in, hoverButton(k), k)});
    auto forTab = [](auto body) {
        return [body](clips::ClipHandle self) {
            if (const int k = tabNumberOf(self.get())) body(self, k);
        };
    };
    in.onFrame(path, T::closedRest, "closed", [](clips::ClipHandle self) { self.stop(); });
    in.onFrame(path, T::openingFirst, "opening: open the lesson's stage", forTab([s](clips::ClipHandle, int k) {
                   s->at(N::stage(tabInfo(k).stage)).gotoAndPlay(L::stage::openingLabel);
               }));
    in.onFrame(path, T::openRest, "open: wire the close rule", forTab([wirings](clips::ClipHandle self, int k) {
                   // The close rule runs first; the click then reaches the tab itself.
                   (*wirings)[k - 1].opened();
                   self.stop();
               }));
    in.onFrame(path, T::hold, "hold open", [](clips::ClipHandle self) { self.gotoAndStop(T::openLabel); });
    in.onFrame(path, T::closingFirst, "closing: close the lesson's stage", forTab([s](clips::ClipHandle, int k) {
                   s->at(N::stage(tabInfo(k).stage)).gotoAndPlay(L::stage::closingLabel);
               }));
    in.onFrame(path, tabInfo(k).endFrame, "closed: back to rest",
               [](clips::ClipHandle self) { self.gotoAndStop(T::closedLabel); });
    in.onFrame(tabPart(k, tabInfo(k).caption), tabInfo(k).captionWiresOn, "caption shown: wire its hover",
               forTab([wirings](clips::ClipHandle self, int k) {
                   self.stop();
                   (*wirings)[k - 1].captionStopped();
               }));
}

void installExitClip(const content::Installer& in) {
    clips::Stage* s = &in.stage();
    const content::Wiring exit = content::together({
        in.playOnHover(N::grammarExit),
        in.onClick(N::grammarExit, "leave the grammar section", [s] { leaveSection(*s); }),
    });
    in.onFrameOfHolder(N::grammarExit, L::exitClip::wire, "wire the exit", [s, exit](clips::ClipHandle) {
        exit();
        s->at(N::grammarBackdrop).gotoAndStop(L::backdropShown);
    });
    in.onFrameOfHolder(N::grammarExit, L::exitClip::stop, "stop", [](clips::ClipHandle self) { self.stop(); });
}

}  // namespace

void installTopicMenu(clips::Stage& stage) {
    const content::Installer in(stage, "grammar.topicMenu");
    clips::Stage* s = &stage;
    std::vector<content::Wiring> tabClicks;
    for (int k = 1; k <= int(L::tabs.size()); ++k)
        tabClicks.push_back(
            in.onClick(N::tab(k), "open tab " + std::to_string(k) + " and those after it", [s, k] { cascade(*s, k); }));
    in.onFrame(N::grammarMenu, L::menu::closed, "closed", [](clips::ClipHandle self) { self.stop(); });
    in.onFrame(N::grammarMenu, L::menu::openingFirst, "opening: wire the tabs",
               [wiring = content::together(std::move(tabClicks))](clips::ClipHandle) { wiring(); });
    in.onFrame(N::grammarMenu, L::menu::open, "open", [](clips::ClipHandle self) { self.stop(); });
    auto wirings = std::make_shared<std::vector<TabWirings>>();
    for (int k = 1; k <= int(L::tabs.size()); ++k) installTab(in, k, wirings);
    installExitClip(in);
}

}  // namespace grammar
