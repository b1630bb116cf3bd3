#pragma once
// The stage owns the clip tree of one run and its clock. It enters frames,
// runs frame actions, advances playing clips on each tick, dispatches pointer
// events and says which timeline sounds are heard. Time is passed in: tick()
// is one frame; nothing here reads a clock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clips/Clip.h"
#include "platform/clips/ClipHandle.h"
#include "platform/clips/Library.h"

namespace clips {

using FrameAction = std::function<void(ClipHandle self)>;

// A timeline sound that is heard now: `sound` of the library, from
// `sampleOffset` on, because clip `clip` plays on `frame`.
struct HeardSound {
    ClipId clip = 0;
    int sound = -1;
    int frame = 0;
    std::int64_t sampleOffset = 0;
    friend bool operator==(const HeardSound&, const HeardSound&) = default;
};

class Stage {
public:
    static constexpr int maxGotoDepth = 64;

    explicit Stage(std::shared_ptr<const Library> library);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const Library& library() const { return *library_; }

    // Binds the system's action to a frame of a symbol, under a name that
    // says what it does (for listing). Bind before start().
    void bindAction(int symbol, int frame, FrameAction action, std::string name = {});
    // By symbol name; returns false when the library has no such symbol.
    bool bindAction(std::string_view symbolName, int frame, FrameAction action);

    // What is bound, by name: every (symbol, frame) action, and every
    // control that some action wires with the handler it wires.
    struct BoundAction {
        int symbol = -1, frame = 0;
        std::string name;
    };
    std::vector<BoundAction> boundActions() const;  // by symbol, then frame
    struct DeclaredWiring {
        std::string path, handler;
    };
    void declareWiring(std::string path, std::string handler);
    const std::vector<DeclaredWiring>& declaredWirings() const { return wirings_; }

    // Makes the root clip and enters its frame 1.
    void start();
    bool started() const { return root_ != nullptr; }
    void tick();
    std::uint64_t tickCount() const { return tickCount_; }

    ClipHandle root();
    // Dotted path from the root ("root" itself, "grammar.grammer.*.exitg").
    ClipHandle at(std::string_view path);
    // Dotted path below `from`, which need not be reachable by name from the
    // root (it may be unnamed, or share its name with a sibling).
    ClipHandle at(const Clip& from, std::string_view path);
    ClipHandle handleOf(const Clip& clip) { return ClipHandle(this, clip.id()); }
    Clip* find(ClipId id) const;
    const Clip* rootClip() const { return root_.get(); }
    // Instance names joined by dots; an unnamed clip on the way shows as `*`.
    std::string pathOf(const Clip& clip) const;

    // Clip operations (what ClipHandle forwards to).
    void gotoFrame(Clip& clip, int frame, bool play);
    void gotoLabel(Clip& clip, std::string_view label, bool play);
    void play(Clip& clip);
    void stop(Clip& clip);
    void nextFrame(Clip& clip);
    void prevFrame(Clip& clip);
    void setVisible(Clip& clip, bool visible);
    void setColorTransform(Clip& clip, const ColorTransform& transform);
    void setButtonMode(Clip& clip, bool on);
    void setTakesPointer(Clip& clip, bool on);
    void setText(Clip& clip, std::string text);
    void wire(Clip& clip, PointerEvent event, std::string_view key, Handler handler);
    void wireSliderDrag(Clip& clip, std::string_view key, SliderHandler handler);

    // Pointer input. A clip that is hidden, takes no pointer input, or sits
    // inside one that does, receives nothing.
    bool reachable(const Clip& clip) const;
    // Reaches the clip and then every ancestor with click handlers.
    void click(ClipId target);
    void pointerEnter(ClipId target);
    void pointerLeave(ClipId target);
    // The thumb of a slider was dragged to `value`: one drag notification.
    void dragSlider(ClipId slider, double value);
    // The slider's value changes with no drag: no notification.
    void setSliderValue(ClipId slider, double value);

    std::vector<HeardSound> heardSounds() const;
    // The same into `out`, whose room a caller asking every tick keeps.
    void heardSounds(std::vector<HeardSound>& out) const;

    // Grows with every change that can alter what is drawn; a renderer that
    // sees the same number twice has nothing to redraw.
    std::uint64_t revision() const { return revision_; }
    // Grows with every change that can alter which clip a point hits: all
    // that revision() counts, and clips that start or stop taking the pointer.
    std::uint64_t hitRevision() const { return revision_ + pointerChanges_; }

private:
    struct ActionKey {
        int symbol, frame;
        auto operator<=>(const ActionKey&) const = default;
    };

    std::unique_ptr<Clip> makeClip(int symbolIndex, const Element* element, int elementIndex, Clip* parent);
    void populate(Clip& clip, std::vector<ClipId>& made);
    void enterFrame(Clip& clip, int frame);
    void runFrameAction(Clip& clip);
    void runNewSubtreeActions(ClipId id);
    void removeChildrenOutsideFrame(Clip& clip);
    void forget(Clip& clip);
    bool enterNested();
    void leaveNested();
    void settleChain();
    void collectPlaying(const Clip& clip, std::vector<ClipId>& out) const;
    void collectHeard(const Clip& clip, std::vector<HeardSound>& out) const;
    void dispatch(ClipId target, PointerEvent event);
    void touched(Clip& clip);
    // Counts a change of what the clip draws in it and every clip above it
    // (Clip::subtreeChanges()).
    void changedBelow(Clip& clip);
    void setPlaying(Clip& clip, bool playing);
    // Adds `delta` to the playing count of `from` and every clip above it.
    static void countPlaying(Clip* from, int delta);
    bool changesWhatIsDrawn(const Clip& clip, int from, int to) const;

    std::shared_ptr<const Library> library_;
    std::unique_ptr<Clip> root_;
    std::unordered_map<ClipId, Clip*> clips_;
    struct NamedAction {
        FrameAction action;
        std::string name;
    };
    std::map<ActionKey, NamedAction> actions_;
    // By symbol index: the frames that have an action, in frame order, each
    // with its action, so entering a frame costs no search of the map and a
    // symbol's long timeline costs nothing for the frames without one; most
    // symbols have none.
    struct ActionOnFrame {
        int frame;
        const NamedAction* bound;
    };
    std::vector<std::vector<ActionOnFrame>> actionAt_;
    const NamedAction* actionAt(int symbol, int frame) const;
    std::vector<DeclaredWiring> wirings_;
    ClipId nextId_ = 1;
    std::uint64_t tickCount_ = 0;
    // The clips a tick moves on, kept from tick to tick so that ticking
    // allocates nothing.
    std::vector<ClipId> tickTurns_;
    std::uint64_t revision_ = 1;
    std::uint64_t pointerChanges_ = 0;
    std::uint64_t changes_ = 0;
    int gotoDepth_ = 0;
    int actionDepth_ = 0;
    // Set once a chain of go-tos hits the bound: every go-to is refused
    // until control is back outside all frame actions and go-tos.
    bool chainStopped_ = false;
};

}  // namespace clips
