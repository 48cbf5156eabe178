// The script document: line ends read and written, the file taken from the workspace
// folder, a script that cannot be read, a save that cannot be written, and the
// modified state reaching the workspace item.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "platform/MessageBox.h"
#include "qzstudio/basicscriptlanguageeditor/BasicScriptEditorDoc.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docbase/tests/ItemStateRecorder.h"
#include "testsupport/Mutate.h"
#include "testsupport/RunWithoutRoot.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Replaces the editor in these tests: holds the text as plain bytes and counts the calls that
// report a save.
class TextView : public ScriptBufferView {
 public:
  std::string CurrentText() const override { return text; }
  void ShowText(const std::string& shown) override { text = shown; }
  void MarkSaved() override { ++saves; }
  std::string text;
  int saves = 0;
};

class ScriptDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBox_ = platform::SetMessageHandler([this](const std::string&, const std::string& text, auto, auto) {
      boxes.push_back(text);
      return 1;
    });
    previousError_ = SetRaiseErrorHandler([this](const RaiseErrorReport& report) { errors.push_back(report.code); });
    GetWorkspaceState().SetWorkspaceFolder(folder.path().c_str());
    doc.SetDocumentId(3);
  }
  void TearDown() override {
    GetWorkspaceState().SetWorkspaceFolder("");
    // Both handlers capture this fixture and must not stay installed after it is gone.
    platform::SetMessageHandler(previousBox_);
    SetRaiseErrorHandler(previousError_);
  }
  // Joined without a separator, so the folder's path has to end in one.
  std::string Path(const char* name) const { return folder.path() + name; }

  qztest::TempFolder folder;
  BasicScriptEditorDoc doc;
  TextView view;
  qztest::ItemStateRecorder items;
  std::vector<std::string> boxes;
  std::vector<int> errors;

 private:
  platform::MessageHandler previousBox_;
  RaiseErrorHandler previousError_;
};

TEST(ScriptText, LineEndsAreFoundAndWrittenAsCrLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // "a\rb\r\n\nc" mixes a lone CR, CR LF and LF; the LF straight after the CR LF ends an empty
  // line of its own.
  const Case cases[] = {
      {"", {""}},
      {"Dim a\r\nEnd\r\n", {"Dim a", "End", ""}},
      {"Dim a\nEnd", {"Dim a", "End"}},
      {"a\rb\r\n\nc", {"a", "b", "", "c"}},
      {"\r\n\r\n", {"", "", ""}},
  };
  for (const Case& c : cases) {
    const ScriptText text = ScriptText::FromBytes(c.bytes);
    EXPECT_EQ(text.lines, c.lines);
    EXPECT_EQ(ScriptText::FromBytes(text.ToBytes()).lines, c.lines);
    EXPECT_EQ(ScriptText::FromBytes(text.Joined()).lines, c.lines);
  }
  EXPECT_EQ(ScriptText::FromBytes("a\nb\n").ToBytes(), "a\r\nb\r\n");
}

// Mutated scripts: every byte read is in a line or a line end, and what is written
// reads back to the same lines.
TEST(ScriptText, MutatedTextsKeepTheirBytes) {
  // The LF CR in the middle is two line ends with an empty line between them, as only CR before LF
  // counts as one.
  const std::string original = "Sub Main\r\n  Print \"a\"\n\rEnd Sub\r\n";
  std::mt19937 rng(53);
  for (int round = 0; round < 500; ++round) {
    std::string bytes = original;
    qztest::MutateBytes(bytes, rng, 6);
    const ScriptText text = ScriptText::FromBytes(bytes);
    std::size_t kept = 0;
    for (const std::string& line : text.lines) kept += line.size();
    // Only CR and LF may be dropped: "a\r\nb" keeps 2 bytes in its lines and has 2 line end bytes,
    // which makes its 4.
    ASSERT_EQ(kept + static_cast<std::size_t>(
                         std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; })),
              bytes.size());
    ASSERT_EQ(ScriptText::FromBytes(text.ToBytes()).lines, text.lines);
  }
}

TEST_F(ScriptDocument, CrLfAndLfFilesOpenAndSaveAsCrLf) {
  // The byte E4 on its own is not valid UTF-8, so a text conversion on the way would show as a
  // difference.
  const std::string crlf = "Sub Main\r\n  Print \"\xE4\"\r\nEnd Sub\r\n";
  qztest::WriteWholeFile(Path("crlf.bas"), crlf);
  qztest::WriteWholeFile(Path("lf.bas"), "Sub Main\n  Print \"\xE4\"\nEnd Sub\n");
  doc.SetBufferView(&view);
  // A full path names its file; a name alone lies in the workspace folder.
  ASSERT_EQ(doc.OnOpenDocument(Path("crlf.bas").c_str()), 1);
  EXPECT_EQ(view.text, "Sub Main\n  Print \"\xE4\"\nEnd Sub\n");
  EXPECT_STREQ(doc.GetDocumentName(), Path("crlf.bas").c_str());
  ASSERT_EQ(doc.OnSaveDocument(Path("crlf.bas").c_str()), 1);
  EXPECT_EQ(qztest::ReadWholeFile(Path("crlf.bas")), crlf);

  ASSERT_EQ(doc.OnOpenDocument("lf.bas"), 1);
  EXPECT_EQ(view.text, "Sub Main\n  Print \"\xE4\"\nEnd Sub\n");
  view.text += "' added";
  doc.SetModified(true);
  ASSERT_EQ(doc.OnSaveDocument(Path("lf.bas").c_str()), 1);
  EXPECT_EQ(qztest::ReadWholeFile(Path("lf.bas")), crlf + "' added");
  EXPECT_FALSE(doc.IsModified());
  // One call for each of the two saves; opening reports none.
  EXPECT_EQ(view.saves, 2);
  // The first save finds nothing modified and reports no state; the 1 comes from SetModified and
  // the 0 from the save after it.
  EXPECT_EQ(items.states, (std::vector<int32_t>{1, 0}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptDocument, AMissingFileIsReportedAndNotOpened) {
  doc.SetBufferView(&view);
  view.text = "kept";
  // An empty name leads to the workspace folder itself, which is no readable script file either.
  for (const char* name : {"missing.bas", ""}) {
    boxes.clear();
    EXPECT_EQ(doc.OnOpenDocument(name), 0) << name;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("file is not existing or not accessible"), std::string::npos);
    EXPECT_NE(boxes[0].find(Path(name)), std::string::npos);
  }
  EXPECT_EQ(doc.GetDocumentName(), nullptr);
  EXPECT_EQ(view.text, "kept");
}

TEST_F(ScriptDocument, AFailedSaveKeepsTheOldFileAndTheModifiedState) {
  const std::string path = Path("s1.bas");
  qztest::WriteWholeFile(path, "old\r\n");
  doc.SetBufferView(&view);
  ASSERT_EQ(doc.OnOpenDocument(path.c_str()), 1);
  view.text = "new";
  doc.SetModified(true);
  // Files cannot be created or replaced in a folder without write permission. Root is not bound by
  // this, so the save runs without root.
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  const int failures = qztest::RunWithoutRoot([&] {
    const int answer = doc.OnSaveDocument(path.c_str());
    // Adds 1 for each of the four checks that fails, so 0 means all of them held.
    return (answer == 0 ? 0 : 1) + (doc.IsModified() ? 0 : 1) + (view.saves == 0 ? 0 : 1) +
           (errors == std::vector<int>{BasicScriptEditorDoc::kSaveError} ? 0 : 1);
  });
  // Write permission returns before the expectations, as files in the folder cannot be deleted
  // without it.
  chmod(folder.path().c_str(), 0700);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(qztest::ReadWholeFile(path), "old\r\n");
}

TEST_F(ScriptDocument, ANewDocumentIsEmptyAndClean) {
  doc.SetBufferView(&view);
  view.text = "left over";
  // Text and modified state are both set, so the test shows that a new document clears them.
  doc.SetModified(true);
  ASSERT_EQ(doc.OnNewDocument(), 1);
  EXPECT_EQ(view.text, "");
  EXPECT_FALSE(doc.IsModified());
  ASSERT_EQ(doc.OnSaveDocument(Path("Main.bas").c_str()), 1);
  // A new document is one empty line, and the last line is written without an end, so the file has
  // no bytes.
  EXPECT_EQ(qztest::ReadWholeFile(Path("Main.bas")), "");
}

}  // namespace
