/*
 * A find history is checked against a real configuration file in a temporary folder. The fixture
 * points the application folders at that folder and writes a small configuration before each test,
 * so adding, saving and loading all meet the same file. Expected lists run from the newest text to
 * the oldest. The stored form is checked in both directions: saved histories are read back through
 * the XML classes, and handwritten XML is loaded into a new history. The last tests load with the
 * file missing and with damaged contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "commons/xml/FindHistory.h"
#include "commons/xml/IdeGlobals.h"
#include "commons/xml/xmlmanager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Each test gets its own folder and file. The history is never handed a path, so it finds the file
// only through the application folders set here.
class FindHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplicationFolders(folder.path().c_str(), folder.path().c_str(), folder.path().c_str());
    config = folder.path() + "config.xml";
    WriteConfig("<configuration><ide/></configuration>");
  }
  // Replaces the whole file and wraps the body in the root element, so a body holds just what goes
  // below the root.
  void WriteConfig(const std::string& body) {
    qztest::WriteWholeFile(config,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_kQ_Tarvex>" + body + "</XML_kQ_Tarvex>\n");
  }
  // Lists the texts by index, and index 0 is the newest.
  static std::vector<std::string> Texts(const FindHistory& history) {
    std::vector<std::string> texts;
    for (int i = 0; i < history.GetCount(); ++i) texts.push_back(history.GetEntryText(i));
    return texts;
  }
  qztest::TempFolder folder;
  std::string config;
};

// The history holds 32 texts. After 33 additions text1 has gone and text2 is the oldest, at index
// 31. An empty text is refused with 0.
TEST_F(FindHistoryTest, NewestFirstAndTheOldestGoes) {
  FindHistory history;
  for (int i = 1; i <= 33; ++i) ASSERT_EQ(history.AddEntry(("text" + std::to_string(i)).c_str()), 1);
  ASSERT_EQ(history.GetCount(), 32);
  EXPECT_STREQ(history.GetEntryText(0), "text33");
  EXPECT_STREQ(history.GetEntryText(31), "text2");
  EXPECT_EQ(history.AddEntry(""), 0);
  EXPECT_EQ(history.AddEntry("Text33"), 1);  // letter case makes another entry
  EXPECT_STREQ(history.GetEntryText(1), "text33");
}

// A text already present trades places with the newest one instead of moving to the front. With C,
// B, A, adding A gives A, B, C; moving it to the front would give A, C, B.
TEST_F(FindHistoryTest, AnExistingTextSwapsWithTheNewest) {
  FindHistory history;
  for (const char* text : {"A", "B", "C"}) history.AddEntry(text);
  EXPECT_EQ(Texts(history), (std::vector<std::string>{"C", "B", "A"}));
  history.AddEntry("A");
  EXPECT_EQ(Texts(history), (std::vector<std::string>{"A", "B", "C"}));
  // The newest again: nothing changes and nothing is written.
  WriteConfig("<changed/>");
  history.AddEntry("A");
  // The marker survives only if the call did not write the file.
  EXPECT_NE(qztest::ReadWholeFile(config).find("<changed/>"), std::string::npos);
}

// The options are bits in memory but two separate elements in the file, and both bits together
// make the 3 that is read back at the end.
TEST_F(FindHistoryTest, SaveWritesTheStoredForm) {
  FindHistory history;
  history.options = FindHistory::kCaseSensitive | FindHistory::kWholeWord;
  for (const char* text : {"one", "two", "three \xE9"}) history.AddEntry(text);
  ASSERT_EQ(history.Save(), 1);
  XMLManager xml;
  ASSERT_EQ(xml.Load(config.c_str()), 1);
  CXmlNodeWrapper* root = xml.GetNodeAtPath("/XML_kQ_Tarvex");
  // The find element stands first below the root, ahead of the configuration element that the
  // fixture wrote.
  EXPECT_EQ(CXmlNodeWrapper(root->ChildAt(0)).LocalName(), "find");
  xml.ReleaseNode(root);
  // SelectPath answers with the number of children of the selected element: three here, and four
  // below garbage, where the size stands beside three entries.
  ASSERT_EQ(xml.SelectPath("//XML_kQ_Tarvex//find"), 3);
  std::string order;
  // The walk ends at a wrapper without a node, so the loop tests HasNode and not the pointer.
  for (CXmlNodeWrapper* n = xml.GetChildAt(0); n->HasNode(); n = xml.NextSibling(n)) order += n->LocalName() + ";";
  EXPECT_EQ(order, "garbage;casesens;wholeword;");
  // The default of -1 can't be mistaken for a stored 0 or 1, so a missing element would show.
  EXPECT_EQ(xml.ReadInt("casesens", "value", -1), 1);
  EXPECT_EQ(xml.ReadInt("wholeword", "value", -1), 1);
  ASSERT_EQ(xml.SelectPath("//XML_kQ_Tarvex//find//garbage"), 4);
  EXPECT_EQ(xml.ReadInt("size", "value", 0), 3);
  // Entries are numbered from the oldest, the reverse of the order in memory. Loading can then add
  // them one after another and end with the newest in front.
  EXPECT_STREQ(xml.ReadString("entry1", "text", ""), "one");
  EXPECT_STREQ(xml.ReadString("entry3", "text", ""), "three \xE9");
  FindHistory back;
  ASSERT_EQ(back.Load(), 1);
  EXPECT_EQ(Texts(back), Texts(history));
  EXPECT_EQ(back.options, 3);
}

// Entries are added in the order of their numbers. Empty texts are skipped, and the repeated "a"
// of the second case swaps with "b". The size limits how many are read, a negative one reads none,
// and a huge one does no harm. The name must match exactly, so entry01 is not entry1, and of two
// entry2 elements the first counts.
TEST_F(FindHistoryTest, LoadingStoredHistories) {
  struct Case {
    std::string garbage;
    std::vector<std::string> texts;
  } cases[] = {
      {"<size value=\"3\"/><entry1 text=\"a\"/><entry2 text=\"\"/><entry3 text=\"c\"/>", {"c", "a"}},
      {"<size value=\"3\"/><entry1 text=\"a\"/><entry2 text=\"b\"/><entry3 text=\"a\"/>", {"a", "b"}},
      {"<size value=\"2\"/><entry1 text=\"a\"/><entry2 text=\"b\"/><entry3 text=\"c\"/>", {"b", "a"}},
      {"<size value=\"2000000000\"/><entry01 text=\"x\"/><entry2 text=\"b\"/><entry2 text=\"d\"/>", {"b"}},
      {"<size value=\"-4\"/><entry1 text=\"a\"/>", {}},
  };
  for (const Case& c : cases) {
    WriteConfig("<find><garbage>" + c.garbage + "</garbage><casesens value=\"0\"/><wholeword value=\"7\"/></find>");
    FindHistory history;
    ASSERT_EQ(history.Load(), 1);
    EXPECT_EQ(Texts(history), c.texts) << c.garbage;
    // Any stored value other than 0 sets its option, as the 7 does here.
    EXPECT_EQ(history.options, FindHistory::kWholeWord);
  }
  // Forty entries pass through a list of 32, so the eight oldest, t1 to t8, drop out and t9
  // becomes the last.
  std::string many = "<size value=\"40\"/>";
  for (int k = 1; k <= 40; ++k) many += "<entry" + std::to_string(k) + " text=\"t" + std::to_string(k) + "\"/>";
  WriteConfig("<find><garbage>" + many + "</garbage></find>");
  FindHistory history;
  ASSERT_EQ(history.Load(), 1);
  ASSERT_EQ(history.GetCount(), 32);
  EXPECT_STREQ(history.GetEntryText(0), "t40");
  EXPECT_STREQ(history.GetEntryText(31), "t9");
  // The file now holds the history as loaded.
  FindHistory again;
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(Texts(again), Texts(history));
}

// A failed load leaves the options as they were, and a failed save does not create the file.
TEST_F(FindHistoryTest, WithoutConfigurationFile) {
  std::remove(config.c_str());
  FindHistory history;
  history.options = 2;
  EXPECT_EQ(history.Load(), 0);
  EXPECT_EQ(history.options, 2);
  EXPECT_EQ(history.AddEntry("x"), 1);  // the list still changes
  EXPECT_EQ(history.Save(), 0);
  EXPECT_EQ(qztest::ReadWholeFile(config), "");
}

// The result of Load is ignored because a mutation may or may not leave readable XML. What must
// hold either way is the limit of 32.
TEST_F(FindHistoryTest, MutatedHistoriesLoadSafely) {
  const std::string seed =
      "<?xml version=\"1.0\"?><XML_kQ_Tarvex><find><garbage><size value=\"3\"/><entry1 text=\"a\"/>"
      "<entry2 text=\"b\"/><entry3 text=\"c\"/></garbage><casesens value=\"1\"/></find></XML_kQ_Tarvex>";
  for (unsigned i = 0; i < 1500; ++i) {
    qztest::WriteWholeFile(config, MutateText(seed, i));
    FindHistory history;
    history.Load();
    EXPECT_LE(history.GetCount(), 32);
  }
}

}  // namespace
