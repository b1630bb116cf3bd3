#include "content/SharedActions.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/TreeCheck.h"

namespace content {

void cancelCountdown(clips::Stage& stage) { stage.at(names::delaytime).gotoAndStop(layout::countdown::rest); }

void silenceConversation(clips::Stage& stage) {
    for (auto track : names::tracks) stage.at(track).stop();
    cancelCountdown(stage);
}

void silenceConversationRewinding(clips::Stage& stage) {
    for (auto track : names::tracks) stage.at(track).gotoAndStop(layout::trackRest);
    cancelCountdown(stage);
}

void wireHoverControl(clips::Stage& stage, const std::string& path) {
    clips::ClipHandle control = stage.at(path);
    control.setButtonMode(true);
    // The handler plays the very clip it is wired on; the id goes stale
    // (and the play does nothing) once that clip is removed.
    auto play = [&stage, id = control.id()] { clips::ClipHandle(&stage, id).play(); };
    control.on(clips::PointerEvent::Enter, "hover", play);
    control.on(clips::PointerEvent::Leave, "hover", play);
}

void wireClick(clips::Stage& stage, const std::string& path, clips::Handler handler) {
    stage.at(path).on(clips::PointerEvent::Click, "click", std::move(handler));
}

bool bindAt(clips::Stage& stage, std::string_view path, int frame, clips::FrameAction action) {
    auto symbol = symbolAt(stage.library(), path);
    if (!symbol) return false;
    stage.bindAction(*symbol, frame, std::move(action));
    return true;
}

}  // namespace content
