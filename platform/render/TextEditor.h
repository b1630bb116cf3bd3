#pragma once
// Keyboard editing of the focused editable text field. The text stays
// exactly as typed (no capitalisation, correction or trimming) and is
// written through the stage, so frame actions read what the user typed.
// The caret moves by whole code points of the UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/clips/Stage.h"
#include "platform/render/Interaction.h"

namespace render {

class TextEditor {
public:
    // The caret shows for half of each period and hides for the other half.
    static constexpr double blinkPeriod = 1.0;

    explicit TextEditor(clips::Stage& stage);

    // Gives keyboard focus to an editable text field, caret at the end.
    // False, and focus unchanged, for anything else.
    bool focus(clips::ClipId field);
    void blur();
    // Whether a field has focus and is still there to type into (present,
    // shown, taking input): the window then turns on text input and the
    // on-screen keyboard.
    bool hasFocus() const;
    clips::ClipId focused() const { return hasFocus() ? field_ : 0; }

    // Committed text (typed keys, the input method's result) at the caret.
    void insert(std::string_view typed);
    // The input method's text in progress: shown at the caret, not yet part
    // of the field's text. Empty ends it.
    void setComposition(std::string_view composing);
    void paste(std::string_view clipboard) { insert(clipboard); }
    void backspace();
    void deleteForward();
    void left();
    void right();
    void home();
    void end();

    // Byte offset of the caret in the field's text. When the text was
    // changed by other code since the last edit, the caret is at its end.
    std::size_t caret() const;
    const std::string& composition() const { return composition_; }

    // Time is passed in, as for the clip clock.
    void advanceClock(double seconds);
    bool caretShown() const;

    // Adds focus, caret and composition to what the renderer is told.
    void describe(Interaction& into) const;

private:
    clips::Clip* field() const;
    void edited(std::string text, std::size_t caret);
    void moved(std::size_t caret);
    const std::string& currentText() const;

    clips::Stage& stage_;
    clips::ClipId field_ = 0;
    std::string known_;  // the text as the last edit left it
    std::size_t caret_ = 0;
    std::string composition_;
    double clock_ = 0, blinkFrom_ = 0;
};

}  // namespace render
