// The script editor's window: the colours of a script as the view styles them, a
// picture of a styled script, typing that changes a later line's colour, the
// modified state and Ctrl+S reaching the main frame's save of the item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/basicscriptlanguageeditor/ParseLine.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

constexpr const char* kScript =
    "' Scaling of the tank level\n"
    "#define LIMIT 0x1F\n"
    "Dim Level As Integer\n"
    "Sub Scale(raw As Integer) // one step\n"
    "  /* the sensor gives\n"
    "     0 to 4000 */\n"
    "  Level = raw * 12e-3 + LIMIT\n"
    "  Print \"done\\\n"
    "still a string\"\n"
    "End Sub\n";

class SavingFrame : public WorkspaceFrame {
 public:
  void AskSaveItemDocument(WorkspaceItem&) override {}
  void ActivateAnotherDocument(QZ3BaseDoc*) override {}
  int SaveItemDocument(const WorkspaceItem& item) override {
    saved.push_back(item.displayName);
    return 1;
  }
  void CloseItemDocument(const WorkspaceItem&) override {}
  std::vector<std::string> saved;
};

class ScriptView : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = std::make_unique<BasicScriptEditorFrame>(doc);
    frame->resize(520, 240);
    doc.SetBufferView(&View());
    // Loading this way leaves an empty undo history and a clear modified state, which the undo
    // test starts from.
    View().ShowText(kScript);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  }
  BasicScriptEditorView& View() { return frame->GetView(); }
  // The style of the first character of `word` on `line`.
  int StyleOf(int line, const char* word) {
    // Scintilla styles text as it needs it; this styles the whole script now, so a line out of
    // sight has its final style too.
    View().SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const QString text = View().text(line);
    const int index = text.indexOf(QString::fromLatin1(word));
    EXPECT_GE(index, 0) << word;
    const long position = View().positionFromLineIndex(line, index);
    return static_cast<int>(View().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position));
  }

  BasicScriptEditorDoc doc;
  // Declared after doc and so destroyed before it, as the frame and its view keep references to
  // the document.
  std::unique_ptr<BasicScriptEditorFrame> frame;
};

TEST_F(ScriptView, EveryPartOfAScriptTakesItsColour) {
  struct Case {
    int line;
    const char* word;
    int color;
  };
  const Case cases[] = {
      {0, "Scaling", kColorString},   {1, "define", kColorPreprocessor}, {2, "Dim", kColorKeyword},
      {2, "Level", kColorNormalText}, {2, "Integer", kColorKeyword},     {3, "one", kColorComment},
      {4, "sensor", kColorComment},   {5, "4000", kColorComment},        {6, "12e", kColorNumber},
      {6, "-3", kColorNormalText},    {6, "3 +", kColorNumber},          {7, "done", kColorString},
      {8, "still", kColorString},     {8, "\"", kColorString},           {9, "End", kColorKeyword},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleOf(c.line, c.word), c.color) << c.line << " " << c.word;
}

TEST_F(ScriptView, PictureOfAStyledScript) {
  View().setCaretWidth(0);  // the caret blinks
  View().SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  EXPECT_TRUE(MatchesGolden(frame->grab().toImage(), TestDataPath("styled_script.png"), {24, 60}));
}

TEST_F(ScriptView, OpeningABlockCommentRecoloursTheLinesAfterIt) {
  EXPECT_EQ(StyleOf(9, "End"), kColorKeyword);
  View().setCursorPosition(6, 0);
  QTest::keyClicks(&View(), "/*");
  EXPECT_EQ(StyleOf(9, "End"), kColorComment);
  EXPECT_TRUE(doc.IsModified());
  QTest::keyClick(&View(), Qt::Key_Backspace);
  EXPECT_EQ(StyleOf(9, "End"), kColorKeyword);
  // One undo brings the star back, the other removes the two typed characters together, which
  // reaches the saved state again.
  View().undo();
  View().undo();
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ScriptView, CtrlSHasTheMainFrameSaveTheItem) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  MemoryTree store;
  TreeControl tree(store);
  workspace.SetTreeCtrl(&tree);
  workspace.CreateDefaultTree(1, "P", 1);
  SavingFrame saving;
  workspace.SetFrame(&saving);
  const TreeNode sources = store.GetChildren(store.GetChildren(store.GetFirstRoot())[1])[0];
  // OnFileSave looks the item up by its document and needs a frame, so both are set up before the
  // key is pressed.
  ASSERT_EQ(workspace.AddScriptItem(nullptr, sources, "Calc", "/w/Calc.bas", "/w", &doc, 4, kScriptTemplate), 1);
  View().setFocus();
  QTest::keyClick(&View(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saving.saved, (std::vector<std::string>{"Calc"}));
  // The manager is shared and points to locals of this test, so it is detached before they go.
  workspace.SetFrame(nullptr);
  workspace.Close();
  workspace.SetTreeCtrl(nullptr);
}

}  // namespace
