/*
 * Types into one focused field through a TextEditor and compares the text the stage then holds,
 * the caret's place and its blinking. The editor writes to the stage's field and keeps focus,
 * caret and composition itself, while other code may change or hide that field behind its back.
 * Caret positions are byte offsets into UTF-8 text, yet movement and deletion go by whole code
 * points. The last test checks the UTF-8 stepping and repair functions on their own.
 */
#include <gtest/gtest.h>

#include "platform/render/TextEditor.h"
#include "platform/render/Utf8.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

class Editing : public ::testing::Test {
protected:
    void SetUp() override {
        clips::Symbol field;
        field.name = "field";
        field.kind = clips::SymbolKind::TextField;
        field.textField.editable = true;
        const int f = lib.add(field);
        // A copy that differs only in name and in not being editable, so a refused focus can have
        // no other cause.
        clips::Symbol label = field;
        label.name = "label";
        label.textField.editable = false;
        const int l = lib.add(label);
        lib.root().elements = {testing::childAt(f, "field", 0, 0), testing::childAt(l, "label", 0, 100)};
        stage = lib.start();
        editor = std::make_unique<TextEditor>(*stage);
        ASSERT_TRUE(editor->focus(stage->at("field").id()));
    }
    std::string text() { return stage->at("field").text(); }

    testing::TestLibrary lib;
    std::unique_ptr<clips::Stage> stage;
    std::unique_ptr<TextEditor> editor;
};

TEST_F(Editing, KeepsTextExactlyAsTyped) {
    editor->insert("  i ");
    editor->insert("dont KNOW teh  ");
    EXPECT_EQ(text(), "  i dont KNOW teh  ");
    editor->paste("\tpasted\n");
    EXPECT_EQ(text(), "  i dont KNOW teh  \tpasted\n");
}

TEST_F(Editing, MovesAndDeletesByWholeCodePoints) {
    editor->insert(
        "a\xC3\xA9"
        "b\xF0\x9F\x98\x80"
        "c");  // a é b 😀 c
    // Nine bytes for five code points: 1 + 2 + 1 + 4 + 1.
    EXPECT_EQ(editor->caret(), text().size());
    editor->left();       // before c
    editor->backspace();  // the emoji, all four bytes
    EXPECT_EQ(text(),
              "a\xC3\xA9"
              "bc");
    editor->left();  // before b, after é
    editor->backspace();
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(editor->caret(), 1u);
    editor->home();
    editor->deleteForward();
    EXPECT_EQ(text(), "bc");
    editor->end();
    editor->deleteForward();  // nothing after the end
    editor->right();
    EXPECT_EQ(editor->caret(), 2u);
    editor->home();
    editor->backspace();  // nothing before the start
    editor->left();
    EXPECT_EQ(text(), "bc");
    EXPECT_EQ(editor->caret(), 0u);
    // Two bytes, which leave the caret at 2; one step right over b then makes it 3.
    editor->insert("\xD0\x96");  // Ж at the start
    EXPECT_EQ(text(),
              "\xD0\x96"
              "bc");
    editor->right();
    EXPECT_EQ(editor->caret(), 3u);
}

TEST_F(Editing, ShowsCompositionWithoutCommittingIt) {
    editor->insert("ab");
    editor->left();
    // The caret stands between a and b. The composition is reported beside the text, not in it,
    // and the insert that commits the result also clears it.
    editor->setComposition("\xE3\x81\x8B");  // か, in progress
    EXPECT_EQ(text(), "ab");
    Interaction now;
    editor->describe(now);
    EXPECT_EQ(now.composition, "\xE3\x81\x8B");
    EXPECT_EQ(now.caret, 1u);
    editor->insert("\xE5\xAE\xB6");  // the input method commits 家
    EXPECT_EQ(text(),
              "a\xE5\xAE\xB6"
              "b");
    EXPECT_TRUE(editor->composition().empty());
}

TEST_F(Editing, ReplacesMalformedInputRatherThanStoringIt) {
    // FF can't occur in UTF-8, and C3 opens a two-byte sequence that the string's end cuts off;
    // each becomes U+FFFD. The literal is split because a hex escape would take the b as one more
    // digit.
    editor->insert(
        "a\xFF"
        "b\xC3");
    EXPECT_EQ(text(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST_F(Editing, PutsTheCaretAtTheEndWhenOtherCodeReplacesTheText) {
    editor->insert("hello");
    // Puts the caret at 0, so the 2 found after setText comes from the replacement and not from
    // the typing.
    editor->home();
    stage->at("field").setText("hi");
    EXPECT_EQ(editor->caret(), 2u);
    editor->insert("!");
    EXPECT_EQ(text(), "hi!");
}

TEST_F(Editing, FocusesOnlyEditableFieldsThatCanBeReached) {
    // A refused focus leaves the earlier one in place.
    EXPECT_FALSE(editor->focus(stage->at("label").id()));
    EXPECT_EQ(editor->focused(), stage->at("field").id());
    // Hiding the field takes the focus away with no call to the editor, and what is typed
    // meanwhile is dropped, not kept for when the field shows again.
    stage->at("field").hide();
    EXPECT_FALSE(editor->hasFocus());
    editor->insert("x");
    stage->at("field").show();
    EXPECT_EQ(text(), "");
    editor->blur();
    EXPECT_FALSE(editor->hasFocus());
    editor->insert("x");
    EXPECT_EQ(text(), "");
}

TEST_F(Editing, BlinksTheCaretAndShowsItAgainOnEachEdit) {
    EXPECT_TRUE(editor->caretShown());
    editor->advanceClock(0.6);
    EXPECT_FALSE(editor->caretShown());
    editor->insert("a");
    EXPECT_TRUE(editor->caretShown());
    // Long enough to pass through a hidden phase and into the next shown one.
    editor->advanceClock(1.1);
    EXPECT_TRUE(editor->caretShown());
    editor->blur();
    EXPECT_FALSE(editor->caretShown());
}

TEST(Utf8, StepsOverWholeSequencesAndSurvivesTruncatedOnes) {
    const std::string s =
        "a\xE2\x82\xAC"
        "b";  // a € b
    // The euro sign fills bytes 1 to 3, so stepping goes between 1 and 4, and offsets 2 and 3,
    // inside it, fall back to 1.
    EXPECT_EQ(utf8::next(s, 1), 4u);
    EXPECT_EQ(utf8::previous(s, 4), 1u);
    EXPECT_EQ(utf8::boundaryAtOrBefore(s, 2), 1u);
    EXPECT_EQ(utf8::boundaryAtOrBefore(s, 3), 1u);
    const std::string broken = "a\xE2\x82";  // cut short
    // Bytes of an incomplete sequence are stepped over one at a time, so a walk neither runs past
    // the end nor sticks.
    EXPECT_EQ(utf8::next(broken, 1), 2u);
    EXPECT_EQ(utf8::previous(broken, 3), 2u);
    // Every byte of a rejected sequence gets its own replacement character: three here, two for
    // the overlong form below.
    EXPECT_EQ(utf8::sanitized("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a surrogate
    EXPECT_EQ(utf8::sanitized("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                  // overlong
}

}  // namespace
}  // namespace render
