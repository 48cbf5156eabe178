/*
 * Types into the grid's text, address and identifier editors and checks what they accept, how they
 * signal an error and what they report when they end. EditorWindow opens an editor on cell 2,2, by
 * a click or by a typed character, and clears the log so that it holds only what follows. The
 * grid's records show what the editor sent, the owner's log what the grid passed on. BeepCounter
 * counts refused characters.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/MessageBox.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/grid/qt/CInPlaceEdit.h"
#include "qzstudio/controls/grid/qt/tests/GridEditingTest.h"

namespace {

using gridtest::Window;

// Counts the beeps while it lives.
struct BeepCounter {
  BeepCounter() {
    // The handler captures this object, so the destructor has to put the previous one back before
    // the counter is gone.
    previous = platform::SetBeepHandler([this](platform::BeepKind) { ++beeps; });
  }
  ~BeepCounter() { platform::SetBeepHandler(previous); }
  int beeps = 0;
  platform::BeepHandler previous;
};

// A 7 x 6 grid whose column 2 has the editor type; the editor opened on (2,2) by a
// click (the cell being the focus cell) or by typing `typed`.
struct EditorWindow : Window {
  EditorWindow(int32_t type, const std::string& text, char typed = 0) : Window(7, 6) {
    // The last argument is the column's limit of 16, which the identifier test relies on.
    grid->SetColumnType(2, type, nullptr, 16);
    grid->SetItemText(2, 2, text);
    // A click opens the editor only on the cell that has the focus already.
    grid->SetFocusCell(2, 2);
    if (typed != 0) {
      QTest::keyClick(grid, typed);
    } else {
      Click(2, 2);
    }
    QCoreApplication::processEvents();
    owner.log.clear();
    // Null when no editor opened, so tests assert the pointer before using it.
    editor = Open<InPlaceTextEditor>();
  }
  void Type(const char* keys) { QTest::keyClicks(editor, keys); }
  // The editor's background at its right end, where no text is.
  platform::Color Background() const {
    return platform::testing::PixelAt(editor->grab().toImage(), editor->width() - 4, editor->height() / 2);
  }

  InPlaceTextEditor* editor;
};

TEST(GridTextEditors, ACharacterOpensTheTextEditorWithIt) {
  EditorWindow w(GRIDEDIT_TEXT, "old", 'k');
  ASSERT_NE(w.editor, nullptr);
  EXPECT_NE(dynamic_cast<CInPlaceEdit*>(w.editor), nullptr);
  // The typed character replaces the old text instead of being added to it.
  EXPECT_EQ(w.editor->text().toStdString(), "k");
  EXPECT_TRUE(w.editor->hasFocus());
}

TEST(GridTextEditors, APercentSignTypedOnTheGridStartsAnAddress) {
  // '%' has the code of the Left key: typed, it is a character all the same.
  EditorWindow w(GRIDEDIT_LITERAL1131, "%IX0.0", '%');
  ASSERT_NE(w.editor, nullptr);
  EXPECT_EQ(w.editor->text().toStdString(), "%");
  w.Type("QX0.3");
  EXPECT_EQ(w.editor->text().toStdString(), "%QX0.3");
  EXPECT_TRUE(w.editor->IsValid());
}

TEST(GridTextEditors, TheEditLeavesOnItsKeysAndOnArrowsOnlyWhenOpenedByTyping) {
  struct Case {
    char typed;  // 0: opened by a click
    Qt::Key key;
    bool ends;
    int lastKey;
  };
  // Opened by a click, the editor keeps the arrow and page keys for itself. Opened by typing,
  // Left, Up and Page Up end it and are reported as the last key, but Home still does not.
  const Case cases[] = {
      {0, Qt::Key_Tab, true, VK_TAB},     {0, Qt::Key_Return, true, VK_RETURN}, {0, Qt::Key_Escape, true, VK_ESCAPE},
      {0, Qt::Key_Left, false, 0},        {0, Qt::Key_Down, false, 0},          {0, Qt::Key_PageDown, false, 0},
      {'k', Qt::Key_Left, true, VK_LEFT}, {'k', Qt::Key_Up, true, VK_UP},       {'k', Qt::Key_PageUp, true, VK_PRIOR},
      {'k', Qt::Key_Home, false, 0},      {'k', Qt::Key_Tab, true, VK_TAB},
  };
  for (const Case& c : cases) {
    EditorWindow w(GRIDEDIT_TEXT, "cell", c.typed);
    ASSERT_NE(w.editor, nullptr);
    const std::string text = w.editor->text().toStdString();
    QTest::keyClick(w.editor, c.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Open<InPlaceTextEditor>() == nullptr, c.ends) << c.typed << " " << c.key;
    if (!c.ends) continue;
    // Escape gives back the cell's text from before the edit; the other keys report what the
    // editor holds.
    const std::string reported = c.key == Qt::Key_Escape ? "cell" : text;
    EXPECT_EQ(w.grid->records, (std::vector<std::string>{platform::Format("8 %s %d", reported.c_str(), c.lastKey)}));
    // A text edit only posts the end of the edit.
    EXPECT_EQ(w.owner.log,
              (std::vector<std::string>{platform::Format("post %u 0 %d", USERMSG_GRID_ENDEDIT, 2 | (2 << 16))}));
    EXPECT_TRUE(w.grid->hasFocus());
  }
}

TEST(GridTextEditors, TheEditLeavesOnTheLossOfTheFocus) {
  EditorWindow w(GRIDEDIT_TEXT, "cell");
  w.Type("ab");
  w.Click(4, 4);
  QCoreApplication::processEvents();
  // The typed letters follow the existing text, and the last key is 0 because no key ended the
  // edit.
  EXPECT_EQ(w.grid->records, (std::vector<std::string>{"8 cellab 0"}));
  EXPECT_EQ(w.grid->GetItemText(2, 2), "cellab");
  EXPECT_EQ(w.grid->GetFocusCell(), CCellID(4, 4));
}

TEST(GridTextEditors, TheEditRefusesCharactersOutsideItsSetWithOneBeep) {
  struct Case {
    const char* allowed;
    const char* typed;
    std::string text;
    int beeps;
  };
  // An empty set does not mean that everything is allowed: the blank and the dot are refused, with
  // one beep each, while letters, the underscore and the digit pass.
  const Case cases[] = {{"", "a b.c_1", "abc_1", 2}, {"0123456789", "1a2", "12", 1}};
  for (const Case& c : cases) {
    Window w(7, 6);
    w.grid->SetColumnType(2, GRIDEDIT_TEXT, c.allowed, 0);
    w.grid->SetItemText(2, 2, "");
    w.grid->SetFocusCell(2, 2);
    w.Click(2, 2);
    auto* editor = w.Open<CInPlaceEdit>();
    ASSERT_NE(editor, nullptr);
    // Created after the editor is open, so only the typing is counted.
    BeepCounter counter;
    QTest::keyClicks(editor, c.typed);
    EXPECT_EQ(editor->text().toStdString(), c.text) << c.typed;
    EXPECT_EQ(counter.beeps, c.beeps) << c.typed;
  }
}

TEST(GridTextEditors, AnAddressShowsTheErrorColoursUntilItParses) {
  EditorWindow w(GRIDEDIT_LITERAL1131, "");
  ASSERT_NE(dynamic_cast<CInPlace1131*>(w.editor), nullptr);
  const platform::Color white = platform::MakeColor(255, 255, 255), black = 0;
  EXPECT_EQ(w.Background(), white);
  std::string shown;
  for (char c : std::string("%IX0.1")) {
    QTest::keyClick(w.editor, c);
    // Records one letter for each character typed: v for a white background, e for black, ? for
    // any other colour. Only the first three and the last are checked; what the steps between show
    // is left open.
    shown += w.Background() == white ? 'v' : (w.Background() == black ? 'e' : '?');
  }
  EXPECT_EQ(shown.substr(0, 3), "eee");
  EXPECT_EQ(shown.back(), 'v');
  EXPECT_EQ(w.editor->text().toStdString(), "%IX0.1");
}

TEST(GridTextEditors, AnAddressTakesAnyCharacterOnlyWhileItDoesNotParse) {
  struct Case {
    const char* start;
    char typed;
    std::string text;
    bool valid;
    int beeps;
  };
  // The same 'A' is refused with a beep after a complete address but accepted after "%I", which
  // does not parse yet. Backspace (8) in an empty editor neither beeps nor makes it invalid.
  const Case cases[] = {
      {"%IX0.1", 'A', "%IX0.1", true, 1},
      {"%I", 'A', "%IA", false, 0},
      {"", 8, "", true, 0},
  };
  for (const Case& c : cases) {
    EditorWindow w(GRIDEDIT_LITERAL1131, c.start);
    ASSERT_NE(w.editor, nullptr);
    BeepCounter counter;
    if (c.typed == 8) {
      QTest::keyClick(w.editor, Qt::Key_Backspace);
    } else {
      QTest::keyClick(w.editor, c.typed);
    }
    EXPECT_EQ(w.editor->text().toStdString(), c.text) << c.start;
    EXPECT_EQ(w.editor->IsValid(), c.valid) << c.start;
    EXPECT_EQ(counter.beeps, c.beeps) << c.start;
  }
}

TEST(GridTextEditors, EnterEndsTheIecEditorsWithKeyZero) {
  struct Case {
    int32_t type;
    const char* typed;
    bool valid;
  };
  // The double underscore makes the last name invalid, yet Enter still ends the edit and the cell
  // takes the text.
  const Case cases[] = {
      {GRIDEDIT_LITERAL1131, "%QX1.2", true},
      {GRIDEDIT_IDENT1131, "Motor_1", true},
      {GRIDEDIT_IDENT1131, "Motor__1", false},
  };
  for (const Case& c : cases) {
    EditorWindow w(c.type, "");
    ASSERT_NE(w.editor, nullptr);
    w.Type(c.typed);
    EXPECT_EQ(w.editor->IsValid(), c.valid) << c.typed;
    QTest::keyClick(w.editor, Qt::Key_Return);
    EXPECT_TRUE(w.grid->records.empty());  // the end comes once the queued events are handled
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.grid->records, (std::vector<std::string>{platform::Format("9 %s 0", c.typed)}));
    EXPECT_EQ(w.grid->GetItemText(2, 2), c.typed);
    EXPECT_TRUE(w.grid->GetModified());
    // Unlike the plain text edit, these editors also make the grid report a changed cell before
    // the end of the edit is posted.
    EXPECT_EQ(w.owner.log,
              (std::vector<std::string>{platform::Format("notify %d 0,0", GRIDN_CELLCHANGED), "OnCellChanged 2,2",
                                        platform::Format("post %u 0 %d", USERMSG_GRID_ENDEDIT, 2 | (2 << 16))}));
  }
}

TEST(GridTextEditors, AnIdentifierKeepsToItsColumnsLimit) {
  EditorWindow w(GRIDEDIT_IDENT1131, "");
  ASSERT_NE(w.editor, nullptr);
  w.Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // P is the sixteenth letter, so the ten typed after it are dropped.
  EXPECT_EQ(w.editor->text().toStdString(), "ABCDEFGHIJKLMNOP");
}

TEST(GridTextEditors, AnEditorWhoseGridGoesBeforeItsEndReportsNothing) {
  EditorWindow w(GRIDEDIT_LITERAL1131, "%IX0.1");
  ASSERT_NE(w.editor, nullptr);
  QTest::keyClick(w.editor, Qt::Key_Return);  // the end is on its way
  // The editor goes with the grid before the event loop can handle the queued end.
  delete w.grid;
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.owner.log.empty());
}

}  // namespace
