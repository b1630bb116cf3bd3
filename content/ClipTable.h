#pragma once
// The shape of the course in one table: every clip that the course's code
// addresses, with the clip it stands in, the frames of that parent on which
// it is placed, its kind, its frame count, its labels and its named frames
// (stops, wiring frames, reset frames, page-advance frames) with the
// controls each frame wires. Paths come from Names.h and frame numbers from
// Layouts.h; which clip has which of them is said here only. The loader
// checks a package against this table, and the content compiler places
// children and labels from it.

#include <string>
#include <string_view>
#include <vector>

namespace content {

// What the clip at a path must be.
enum class ClipKind {
    Timeline,      // a clip with frames of its own
    Button,        // a button: up, over and down frames
    Control,       // anything that takes clicks: a timeline or a button
    TextField,     // display text
    EditableText,  // a text field the learner types into
    Slider,
    Any,  // nothing is asked of its kind
};
std::string_view kindName(ClipKind kind);

// A stretch of the parent's frames, first to last.
struct FrameSpan {
    int first = 0, last = 0;
};

// A label the clip carries: on `frame`, or strictly between `after` and
// `before`, or (all zero) anywhere.
struct LabelSpec {
    std::string name;
    int frame = 0;
    int after = 0, before = 0;
};

// What the course does on a frame of the clip, by name, and the controls
// (paths from the root) that the frame wires.
enum class FrameRole { Stop, Wire, Reset, PageAdvance, Enter };
std::string_view roleName(FrameRole role);
struct NamedFrame {
    std::string name;
    int frame = 0;
    FrameRole role = FrameRole::Stop;
    std::vector<std::string> wires;
};

struct ClipSpec {
    std::string path;    // instance names from the root, dot-joined; "root" is the root clip
    std::string parent;  // the parent's path ("" for the root clip)
    ClipKind kind = ClipKind::Any;
    int frames = 0;     // exact frame count (0: not asked)
    int minFrames = 0;  // at least this many frames (0: not asked)
    // Stretches of the parent's frames that some placement of this name
    // must cover (a clip placed afresh on several stretches has one each);
    // empty: placed anywhere.
    std::vector<FrameSpan> placed;
    std::vector<LabelSpec> labels;
    std::vector<int> unlabelled;  // frames that must carry no label
    std::vector<NamedFrame> namedFrames;
    std::string_view leaf() const;  // the last instance name of the path
};

// Every addressed clip, parents before their children.
const std::vector<ClipSpec>& clipTable();
// The same table made afresh for the caller alone: the course checks its
// package against it once, and keeps none of it for the rest of the run.
std::vector<ClipSpec> makeClipTable();
// The entry at `path`; null when the table declares none.
const ClipSpec* findClip(std::string_view path);
// The entry at `path`; throws std::logic_error naming the path when the
// table declares none (a misspelt path in the course's own code).
const ClipSpec& clipAt(std::string_view path);

}  // namespace content
