/*
 * Edits a text field known only by its clip id: each operation looks the clip up in the stage
 * again, so a field that is gone, no longer editable or no longer reachable turns edits into
 * no-ops. Key operations work out a new text and caret from currentText() and caret(), then end in
 * edited(), which writes through the stage, or moved(), which changes only the caret. Both leave
 * known_ holding the text that caret_ was measured in, and a later mismatch tells caret() that the
 * offset is stale.
 */
#include "platform/render/TextEditor.h"

#include <cmath>

#include "platform/render/Utf8.h"

namespace render {

namespace {

// currentText() returns a reference, so the unfocused case needs an empty string that outlives the
// call.
const std::string noText;

bool isEditableField(const clips::Clip& clip) {
    return clip.symbol().kind == clips::SymbolKind::TextField && clip.symbol().textField.editable;
}

}  // namespace

TextEditor::TextEditor(clips::Stage& stage) : stage_(stage) {}

clips::Clip* TextEditor::field() const {
    if (field_ == 0) return nullptr;
    clips::Clip* clip = stage_.find(field_);
    if (!clip || !isEditableField(*clip) || !stage_.reachable(*clip)) return nullptr;
    return clip;
}

bool TextEditor::hasFocus() const { return field() != nullptr; }

bool TextEditor::focus(clips::ClipId id) {
    clips::Clip* clip = stage_.find(id);
    if (!clip || !isEditableField(*clip) || !stage_.reachable(*clip)) return false;
    // Focusing the same field again keeps the input method's text in progress; it is dropped only
    // when another field takes over.
    if (id != field_) composition_.clear();
    field_ = id;
    known_ = clip->text();
    caret_ = known_.size();
    blinkFrom_ = clock_;
    return true;
}

void TextEditor::blur() {
    field_ = 0;
    composition_.clear();
    known_.clear();
    caret_ = 0;
}

const std::string& TextEditor::currentText() const {
    const clips::Clip* clip = field();
    return clip ? clip->text() : noText;
}

std::size_t TextEditor::caret() const {
    const std::string& text = currentText();
    if (text != known_) return text.size();
    return utf8::boundaryAtOrBefore(text, caret_);
}

void TextEditor::edited(std::string text, std::size_t caret) {
    clips::Clip* clip = field();
    if (!clip) return;
    // Copied before the last line moves `text` away.
    known_ = text;
    caret_ = caret;
    blinkFrom_ = clock_;
    stage_.setText(*clip, std::move(text));
}

void TextEditor::moved(std::size_t caret) {
    known_ = currentText();
    caret_ = caret;
    blinkFrom_ = clock_;
}

void TextEditor::insert(std::string_view typed) {
    if (!field()) return;
    composition_.clear();
    const std::string text = currentText();
    const std::size_t at = caret();
    const std::string clean = utf8::sanitized(typed);
    // With "ab" and the caret at 1, typing a two-byte "é" gives "aéb" and caret 3. The length
    // added is that of the sanitized bytes, which can differ from what was typed.
    edited(text.substr(0, at) + clean + text.substr(at), at + clean.size());
}

void TextEditor::setComposition(std::string_view composing) {
    if (!field()) return;
    composition_ = utf8::sanitized(composing);
    blinkFrom_ = clock_;
}

void TextEditor::backspace() {
    if (!field()) return;
    const std::string text = currentText();
    const std::size_t at = caret();
    if (at == 0) return;
    const std::size_t from = utf8::previous(text, at);
    edited(text.substr(0, from) + text.substr(at), from);
}

void TextEditor::deleteForward() {
    if (!field()) return;
    const std::string text = currentText();
    const std::size_t at = caret();
    if (at >= text.size()) return;
    edited(text.substr(0, at) + text.substr(utf8::next(text, at)), at);
}

void TextEditor::left() {
    if (field()) moved(utf8::previous(currentText(), caret()));
}

void TextEditor::right() {
    if (field()) moved(utf8::next(currentText(), caret()));
}

void TextEditor::home() {
    if (field()) moved(0);
}

void TextEditor::end() {
    if (field()) moved(currentText().size());
}

void TextEditor::advanceClock(double seconds) {
    // An infinite or NaN step would make every later fmod() NaN and hide the caret for good.
    if (seconds > 0 && std::isfinite(seconds)) clock_ += seconds;
}

bool TextEditor::caretShown() const {
    if (!hasFocus()) return false;
    // Each edit or move sets blinkFrom_ to the present clock, so the caret shows at once: visible
    // 0.2 s later, hidden at 0.7 s, visible again at 1.2 s.
    return std::fmod(clock_ - blinkFrom_, blinkPeriod) < blinkPeriod / 2;
}

void TextEditor::describe(Interaction& into) const {
    into.focused = focused();
    into.caret = into.focused ? caret() : 0;
    // composition_ outlasts a field that disappears without blur(), so focus decides whether it is
    // passed on.
    into.composition = into.focused ? composition_ : std::string();
    into.caretShown = caretShown();
}

}  // namespace render
