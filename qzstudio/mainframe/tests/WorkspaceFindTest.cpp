// Find in the workspace over three sheets, one of them open with edits not saved:
// the matches of part and whole texts with and without case, the hits' texts and
// points, texts longer than any fixed buffer, and a sheet that cannot be read.
#include <gtest/gtest.h>

#include "qzstudio/mainframe/WorkspaceFind.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

// Fixture with three sheets and one script in a workspace double that reads from a temporary
// folder. Each test gets it built afresh, so a test may overwrite a file without disturbing the
// others.
class WorkspaceFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library_);
    buildtest::SheetMaker a(library_);
    a.Place("TON", 96, 96, "K10");
    a.Place("TON", 96, 160, "XK1");
    ASSERT_TRUE(a.Save(folder_.path() + "A.dfb"));
    buildtest::SheetMaker b(library_);
    b.Place("TON", 96, 96, "K1");
    b.Place("TON", 200, 96, "K2");
    ASSERT_TRUE(b.Save(folder_.path() + "B.dfb"));
    // C is saved with Q1 but open with k1, so a hit "C:k1" shows that the open sheet was searched
    // and not its file.
    buildtest::SheetMaker saved(library_);
    saved.Place("TON", 96, 96, "Q1");
    ASSERT_TRUE(saved.Save(folder_.path() + "C.dfb"));
    auto open = std::make_unique<buildtest::SheetMaker>(library_);  // the editor's unsaved sheet
    open->Place("TON", 300, 300, "k1");
    workspace_.opened["C.dfb"] = std::move(open->sheet);
    workspace_.Add(kWorkspaceSheetItem, "A.dfb", "A", 1);
    // Stands between the sheets so that a search has an item of another kind to pass over.
    workspace_.Add(kWorkspaceScriptItem, "S.bas", "S", 2);
    workspace_.Add(kWorkspaceSheetItem, "B.dfb", "B", 3);
    workspace_.Add(kWorkspaceSheetItem, "C.dfb", "C", 4);
  }

  // Runs one search and gives its hits as "sheet:reference" in the order found, leaving out those
  // marked as owned. The answer of the search goes to `result` when the caller wants it.
  std::vector<std::string> Found(const FindSettings& settings, int* result = nullptr) {
    std::vector<FindHit> hits;
    const int answer = FindInWorkspace(workspace_, settings, hits);
    if (result != nullptr) *result = answer;
    std::vector<std::string> references;
    for (const FindHit& hit : hits) {
      if (!hit.owned) references.push_back(hit.sheet + ":" + hit.reference);
    }
    return references;
  }

  qztest::TempFolder folder_;
  LibraryV200 library_;
  buildtest::WorkspaceDouble workspace_{library_, folder_.path()};
};

TEST_F(WorkspaceFindTest, PartAndWholeTextsWithAndWithoutCase) {
  struct Case {
    bool matchCase;
    bool wholeText;
    std::vector<std::string> found;
  };
  // Without case, "k1" is part of K10, XK1, K1 and k1 but not of K2; as a whole text it equals K1
  // and k1 only. With case, the lower-case k1 of the open sheet alone is left.
  const Case cases[] = {
      {false, false, {"A:K10", "A:XK1", "B:K1", "C:k1"}},
      {false, true, {"B:K1", "C:k1"}},
      {true, true, {"C:k1"}},
      {true, false, {"C:k1"}},
  };
  for (const Case& c : cases) {
    int result = 0;
    EXPECT_EQ(Found({"k1", c.matchCase, c.wholeText}, &result), c.found) << c.matchCase << c.wholeText;
    EXPECT_EQ(result, 1);
  }
  EXPECT_EQ(workspace_.loads, 3 * 4) << "sheets only, each loaded once a search";
}

TEST_F(WorkspaceFindTest, AHitNamesItsSheetComponentAndPoint) {
  std::vector<FindHit> hits;
  ASSERT_EQ(FindInWorkspace(workspace_, {"XK1", true, true}, hits), 1);
  ASSERT_FALSE(hits.empty());
  const FindHit& hit = hits.front();
  EXPECT_FALSE(hit.owned);
  EXPECT_EQ(hit.item, 1);
  EXPECT_EQ(hit.sheet, "A");
  EXPECT_EQ(hit.component, "TON");
  EXPECT_EQ(hit.reference, "XK1");
  EXPECT_GT(hit.x, 96);
  EXPECT_GT(hit.y, 160);
}

TEST_F(WorkspaceFindTest, TextsAreComparedInFull) {
  const std::string longText(300, 'A');
  struct Case {
    std::string object;
    std::string search;
    bool wholeText;
    bool matches;
  };
  // The long texts have 301 characters and differ only in the last one. "AB" is found at their
  // very end, a search longer than the object cannot be part of it, and two empty texts are equal.
  const Case cases[] = {
      {longText + "B", longText + "B", true, true},
      {longText + "B", longText + "C", true, false},  // differs past 256 characters
      {longText + "B", "AB", false, true},
      {"K1", "K10", false, false},
      {"", "", true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextMatches(c.object, c.search, {c.search, false, c.wholeText}), c.matches) << c.search.size();
}

TEST_F(WorkspaceFindTest, AnUnreadableSheetStopsTheSearchAndKeepsTheHits) {
  // Spoils B after the set-up. A comes before it, so its two hits remain; C comes after it, so k1
  // is not among them.
  qztest::WriteWholeFile(folder_.path() + "B.dfb", "not a sheet");
  int result = 0;
  EXPECT_EQ(Found({"k1", false, false}, &result), (std::vector<std::string>{"A:K10", "A:XK1"}));
  EXPECT_EQ(result, kFindSheetUnreadable);
}

}  // namespace
