/*
 * These tests drive an XML manager that works through cursors: a selected section and a current
 * child inside it. SelectPath finds a section and OpenPath also creates the missing steps; the
 * reads, writes and clearing that follow act on that section, so the path call has to come first.
 * Errors raised along the way land in one shared list, which the fixture empties before its tests.
 * The last tests put very deep and mutated documents through load, edit and save.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "commons/xml/xmlmanager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

// Internal errors that the XML layer raises through the common services.
static std::vector<int> g_raised;

// Defined here with C linkage so that calls to the error service end up in the list. Codes arrive
// unsigned, and the cast to short turns 65533 back into -3.
extern "C" unsigned short __qzc_RaiseError(unsigned short code, unsigned char, unsigned char, const char*,
                                           unsigned int) {
  g_raised.push_back(static_cast<short>(code));
  return code;
}

namespace {

// Joins the children's names in document order, as in "find,configuration", so that one comparison
// covers both which children exist and how they are ordered.
std::string Names(CXmlNodeWrapper& node) {
  std::string names;
  for (int32_t i = 0; i < node.ChildCount(); ++i) {
    if (!names.empty()) names += ',';
    names += CXmlNodeWrapper(node.ChildAt(i)).LocalName();
  }
  return names;
}

// The debug section has six children: n, w, e, s, big and o. The last has no value attribute,
// which separates a missing attribute from a missing child in the read tests.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_raised.clear();
    qztest::WriteWholeFile(file.path(),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<XML_kQ_Tarvex><configuration><ide><debug>"
                           "<n value=\"12abc\"/><w value=\"abc\"/><e value=\"\"/><s value=\" -7\"/>"
                           "<big value=\"4294967295\"/><o/>"
                           "</debug></ide></configuration></XML_kQ_Tarvex>\n");
    ASSERT_EQ(xml.Load(file.c_str()), 1);
  }
  // The wrapper from GetNodeAtPath belongs to the caller and is deleted here by the unique_ptr.
  // The returned wrapper refers to the same node on its own.
  CXmlNodeWrapper Root() {
    const std::unique_ptr<CXmlNodeWrapper> root(xml.GetNodeAtPath("/XML_kQ_Tarvex"));
    return CXmlNodeWrapper(root->GetNodePointer());
  }
  qztest::TempFile file{"manager"};
  XMLManager xml;
};

TEST(PathPrefix, StepsAndResults) {
  // With 9999, which takes the whole path, the result is the number of steps plus one: a, b and c
  // give 4. A third slash makes an empty step that counts too, so "//a///b" also gives 4 and its
  // second step alone is an empty string.
  struct Case {
    const char* path;
    int32_t n;
    int32_t lastOnly;
    const char* out;
    int32_t result;
  } cases[] = {
      {"//a//b//c", 2, 0, "/a/b", 3}, {"//a//b//c", 0, 0, "/", 2},         {"//a//b//c", 2, 1, "b", 3},
      {"//a//b//c", 0, 1, "", 2},     {"//a//b//c", 9999, 0, "/a/b/c", 4}, {"/a/b", 9999, 0, "/a/b", 3},
      {"//a/", 9999, 0, "/a", 2},     {"//a///b", 9999, 0, "/a//b", 4},    {"//a///b", 2, 1, "", 3},
  };
  for (const Case& c : cases) {
    char out[XMLManager::kMaxPath];
    EXPECT_EQ(XMLManager::GetPathPrefix(c.path, out, c.n, c.lastOnly), c.result) << c.path << " " << c.n;
    EXPECT_STREQ(out, c.out) << c.path << " " << c.n;
  }
  char out[XMLManager::kMaxPath];
  // This path is 512 characters long and is refused whole. The output is still set to an empty
  // string, so a caller can read it after a failure.
  const std::string tooLong = "//" + std::string(510, 'a');
  EXPECT_EQ(XMLManager::GetPathPrefix(tooLong.c_str(), out, 9999, 0), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(ManagerTest, OpenPathPutsNewElementsFirst) {
  // The 0 is no failure: it is the child count of the section just created.
  EXPECT_EQ(xml.OpenPath("//XML_kQ_Tarvex//find//garbage"), 0);
  CXmlNodeWrapper root = Root();
  EXPECT_EQ(Names(root), "find,configuration");
  ASSERT_NE(xml.GetSection(), nullptr);
  EXPECT_EQ(xml.GetSection()->LocalName(), "garbage");
  EXPECT_EQ(xml.GetChildAt(0), nullptr);
  EXPECT_TRUE(g_raised.empty());
  // A second new section again goes first.
  xml.OpenPath("//XML_kQ_Tarvex//configuration//modbus");
  CXmlNodeWrapper configuration(root.SelectSingle("configuration"));
  EXPECT_EQ(Names(configuration), "modbus,ide");
}

TEST_F(ManagerTest, OpenPathOfAnExistingSectionCreatesNothing) {
  // Six is the number of children that debug has.
  EXPECT_EQ(xml.OpenPath("//XML_kQ_Tarvex//configuration//ide//debug"), 6);
  CXmlNodeWrapper root = Root();
  EXPECT_EQ(Names(root), "configuration");
}

TEST_F(ManagerTest, MalformedPathsRaiseAndCreateNothingMore) {
  // Steps are created from left to right, so a is already there when the empty step after it
  // raises the error.
  EXPECT_EQ(xml.OpenPath("//XML_kQ_Tarvex//a///b"), 0);
  EXPECT_EQ(g_raised, std::vector<int>{-3});
  CXmlNodeWrapper root = Root();
  EXPECT_EQ(Names(root), "a,configuration");  // created before the fault, kept
  g_raised.clear();
  EXPECT_EQ(xml.OpenPath("//other_root//x"), 0);  // a second top-level element
  EXPECT_EQ(g_raised, std::vector<int>{-3});
  g_raised.clear();
  EXPECT_EQ(xml.OpenPath("//XML_kQ_Tarvex//1bad"), 0);
  EXPECT_EQ(xml.OpenPath("//XML_kQ_Tarvex//b[1]"), 0);
  // A name that starts with a digit and a step with an index in brackets cannot be created; each
  // attempt raised one error.
  EXPECT_EQ(g_raised.size(), 2u);
  // A path that long creates nothing and is only selected.
  const std::string longPath = "//XML_kQ_Tarvex//" + std::string(495, 'z');
  EXPECT_EQ(xml.OpenPath(longPath.c_str()), 0);
  EXPECT_EQ(xml.GetSection(), nullptr);
  const std::string fits = "//XML_kQ_Tarvex//" + std::string(494, 'z');
  ASSERT_EQ(fits.size(), 511u);
  EXPECT_EQ(xml.OpenPath(fits.c_str()), 0);
  EXPECT_NE(xml.GetSection(), nullptr);
}

TEST_F(ManagerTest, TypedReadsWithDefaults) {
  xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//debug");
  // The start value is neither 0 nor 1, so a flag that was not written would show.
  int32_t defaulted = -1;
  struct Case {
    const char* child;
    int32_t value;
    int32_t defaulted;
  } cases[] = {{"n", 12, 0}, {"w", 0, 0}, {"e", 0, 0}, {"s", -7, 0}, {"big", -1, 0}, {"o", 99, 1}, {"none", 99, 1}};
  // The default stands in for a missing child or attribute, not for bad text: "abc" and the empty
  // value read as 0 with the flag clear. "12abc" is read up to the letter, and 4294967295 wraps to
  // -1 in 32 bits.
  for (const Case& c : cases) {
    EXPECT_EQ(xml.ReadInt(c.child, "value", 99, &defaulted), c.value) << c.child;
    EXPECT_EQ(defaulted, c.defaulted) << c.child;
  }
  const char* def = "default";
  // The pointers are compared, not the text. No copy is made of the default, so it has to live as
  // long as the result is used.
  EXPECT_EQ(xml.ReadString("none", "value", def, &defaulted), def);  // the default pointer itself
  EXPECT_EQ(defaulted, 1);
  EXPECT_EQ(xml.ReadString("o", "value", def, &defaulted), def);
  EXPECT_STREQ(xml.ReadString("e", "value", def, &defaulted), "");
  EXPECT_EQ(defaulted, 0);
  EXPECT_EQ(xml.GetChildAttribute("none", "value"), nullptr);
}

TEST_F(ManagerTest, ResultBuffersAreReusedPerKind) {
  xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//debug");
  const char* first = xml.ReadString("n", "value", "");
  const char* second = xml.ReadString("w", "value", "");
  // Both calls return the same buffer, so the first result now reads "abc". Copy a string that is
  // still needed before the next read from the same manager.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "abc");
  // Another manager has buffers of its own.
  XMLManager other;
  ASSERT_EQ(other.Load(file.c_str()), 1);
  other.SelectPath("//XML_kQ_Tarvex//configuration//ide//debug");
  const char* mine = xml.ReadString("n", "value", "");
  other.ReadString("s", "value", "");
  EXPECT_STREQ(mine, "12abc");
}

TEST_F(ManagerTest, SelectionsAndChildren) {
  EXPECT_EQ(xml.SelectPath("//XML_kQ_Tarvex//nothing"), 0);
  // A path that is not found and a section without children both give 0, as o does below.
  // GetSection tells them apart.
  EXPECT_EQ(xml.GetSection(), nullptr);
  EXPECT_EQ(xml.GetChildAt(0), nullptr);
  EXPECT_EQ(xml.ReadInt("n", "value", 5), 5);
  EXPECT_EQ(xml.FindChild("n"), nullptr);
  EXPECT_EQ(xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//debug//o"), 0);
  EXPECT_NE(xml.GetSection(), nullptr);  // selected, without children
  ASSERT_EQ(xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//debug"), 6);
  EXPECT_EQ(xml.GetChildAt(6), nullptr);
  ASSERT_NE(xml.GetChildAt(1), nullptr);
  // GetChildAt(1) has made w the current child, and GetChildValue reads from that one. An absent
  // attribute gives an empty string here, not null.
  EXPECT_STREQ(xml.GetChildValue("value"), "abc");
  EXPECT_STREQ(xml.GetChildValue("nope"), "");
  // Walk the section's children with NextSibling.
  std::string names;
  // After the last child NextSibling returns a wrapper without a node, not a null pointer, and
  // that ends the loop.
  for (CXmlNodeWrapper* node = xml.GetChildAt(0); node->HasNode(); node = xml.NextSibling(node)) {
    names += node->LocalName() + ";";
  }
  EXPECT_EQ(names, "n;w;e;s;big;o;");
}

TEST_F(ManagerTest, WritesKeepTheirOrderAndReplaceInPlace) {
  xml.OpenPath("//XML_kQ_Tarvex//configuration//ide//debug");
  EXPECT_EQ(xml.WriteString("w", "value", "new"), 1);
  // A new element goes to the end, unlike a section created by OpenPath. The next write finds it
  // again and adds a second attribute. The update calls change what exists and create nothing,
  // which is why "missing" is not in the list below.
  EXPECT_EQ(xml.WriteInt("added", "value", -2), 1);
  EXPECT_EQ(xml.WriteInt("added", "other", 3), 1);
  EXPECT_EQ(xml.UpdateInt("missing", "value", 1), 0);
  EXPECT_EQ(xml.UpdateString("n", "value", "x"), 1);
  CXmlNodeWrapper* section = xml.GetSection();
  EXPECT_EQ(Names(*section), "n,w,e,s,big,o,added");
  EXPECT_STREQ(xml.ReadString("w", "value", ""), "new");
  EXPECT_STREQ(xml.ReadString("added", "other", ""), "3");
  // The largest unsigned values show that they are not written as negative numbers. In the reads
  // below a null node stands for the section itself.
  EXPECT_EQ(xml.SetSectionAttribute("u", uint32_t{4294967295u}), 1);
  EXPECT_EQ(xml.SetSectionAttribute("h", uint16_t{65535}), 1);
  EXPECT_STREQ(xml.GetAttribute(nullptr, "u", "d"), "4294967295");
  EXPECT_STREQ(xml.GetAttribute(nullptr, "h", "d"), "65535");
  int32_t defaulted = 0;
  EXPECT_STREQ(xml.GetAttribute(nullptr, "absent", "d", &defaulted), "d");
  EXPECT_EQ(defaulted, 1);
}

TEST_F(ManagerTest, ClearSectionMovesTheEmptySectionFirst) {
  // This puts find ahead of configuration, so the later move to the front can be seen.
  xml.OpenPath("//XML_kQ_Tarvex//find");
  xml.WriteInt("size", "value", 3);
  xml.SelectPath("//XML_kQ_Tarvex//configuration");
  ASSERT_EQ(xml.FindChild("ide") != nullptr, true);
  xml.SelectPath("//XML_kQ_Tarvex//configuration//ide");
  xml.ClearSection();
  CXmlNodeWrapper root = Root();
  CXmlNodeWrapper configuration(root.SelectSingle("configuration"));
  EXPECT_EQ(Names(configuration), "ide");
  EXPECT_EQ(xml.GetSection()->ChildCount(), 0);
  // The emptied section goes ahead of its siblings.
  xml.SelectPath("//XML_kQ_Tarvex//configuration");
  xml.ClearSection();
  EXPECT_EQ(Names(root), "configuration,find");
}

TEST(ManagerClear, ClearingTheRootElementKeepsTheDocumentWellFormed) {
  qztest::TempFile file("clearroot");
  qztest::WriteWholeFile(file.path(), "<?xml version=\"1.0\"?><!DOCTYPE r><r a=\"1\"><x/></r>");
  XMLManager xml;
  ASSERT_EQ(xml.Load(file.c_str()), 1);
  ASSERT_EQ(xml.SelectPath("//r"), 1);
  // Moving the cleared element to the very front, as is done with other sections, would put the
  // root ahead of the DOCTYPE, which XML does not allow.
  EXPECT_EQ(xml.ClearSection(), 1);
  ASSERT_NE(xml.GetSection(), nullptr);
  EXPECT_EQ(xml.GetSection()->ChildCount(), 0);
  ASSERT_EQ(xml.Save(""), 1);
  const std::string text = qztest::ReadWholeFile(file.path());
  EXPECT_LT(text.find("<!DOCTYPE r>"), text.find("<r"));
  XMLManager again;
  EXPECT_EQ(again.Load(file.c_str()), 1);
}

TEST_F(ManagerTest, RemovalsDropTheCursorsInside) {
  xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//debug");
  // Sets the child cursor inside debug, so that both cursors point into the part removed next.
  // Left as they were, they would refer to nodes that no longer exist.
  xml.FindChild("n");
  CXmlNodeWrapper* ide = xml.GetNodeAtPath("//ide");
  EXPECT_EQ(xml.RemoveNodes("debug", ide), 1);
  EXPECT_EQ(xml.GetSection(), nullptr);
  EXPECT_EQ(xml.GetChildAt(0), nullptr);
  EXPECT_EQ(ide->ChildCount(), 0);
  // This wrapper came from GetNodeAtPath and is the caller's to release, while the one that
  // OpenNode returns below stays with the manager.
  xml.ReleaseNode(ide);
  CXmlNodeWrapper* root = xml.OpenNode("\\");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(xml.RemoveAllChildren(root), 1);
  EXPECT_EQ(root->ChildCount(), 0);
  EXPECT_EQ(xml.ReleaseNode(root), 1);  // a cursor is not deleted
  EXPECT_EQ(xml.RemoveAllChildren(nullptr), 0);
}

TEST_F(ManagerTest, NodeOperations) {
  CXmlNodeWrapper* debug = xml.OpenNode("//XML_kQ_Tarvex//configuration//ide//debug");
  ASSERT_NE(debug, nullptr);
  CXmlNodeWrapper* added = xml.AppendChild(debug, "item");
  ASSERT_NE(added, nullptr);
  added->SetAttribute("id", "7");
  CXmlNodeWrapper* second = xml.AppendChild(debug, "item");
  second->SetAttribute("id", "8");
  kQC_String out;
  CXmlNodeWrapper* match = xml.FindChildByAttribute(out, debug, "item", "id", "8");
  ASSERT_NE(match, nullptr);
  // The two wrappers are separate objects on one node, so the nodes are compared.
  EXPECT_EQ(match->GetNodePointer(), second->GetNodePointer());
  EXPECT_EQ(xml.FindChildByAttribute(out, debug, "item", "id", "9"), nullptr);
  // The string still reads 8 after the search for 9 has failed, so go by the null result, not by
  // this string.
  EXPECT_STREQ(out.GetSafeString(), "8");
  // Without an attribute name the element name alone decides the match.
  CXmlNodeWrapper* any = xml.FindChildByAttribute(out, debug, "n", nullptr, nullptr);
  ASSERT_NE(any, nullptr);
  CXmlNodeWrapper* third = xml.GetChildNodeAt(debug, 2);
  EXPECT_EQ(third->LocalName(), "e");
  CXmlNodeWrapper* s = xml.FindChildOf(debug, "s");
  EXPECT_STREQ(xml.ReadNodeString(debug, "s", "value", "d"), " -7");
  EXPECT_EQ(xml.GetNodeAttribute(debug, "s", "none"), nullptr);
  EXPECT_EQ(xml.AppendChild(debug, "bad name"), nullptr);
  for (CXmlNodeWrapper* w : {debug, added, second, match, any, third, s}) xml.ReleaseNode(w);
}

TEST_F(ManagerTest, SaveAndLoadRoundTripKeepsTheDeclaration) {
  XMLManager fresh;
  ASSERT_EQ(fresh.NewDocument(), 1);
  // The new document has no root element yet, so the first step may create one.
  ASSERT_EQ(fresh.OpenPath("//xml_standalone//pia"), 0);
  fresh.WriteString("projectname", "text", "caf\xE9 & <co>");
  fresh.WriteInt("crc", "value", -1);
  qztest::TempFile out("roundtrip");
  ASSERT_EQ(fresh.Save(out.c_str()), 1);
  const std::string text = qztest::ReadWholeFile(out.path());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << text;
  XMLManager back;
  // Starts at 9 so that the 0 below shows it was written.
  unsigned char error = 9;
  ASSERT_EQ(back.Load(out.c_str(), &error), 1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(back.SelectPath("//xml_standalone//pia"), 2);
  EXPECT_STREQ(back.ReadString("projectname", "text", ""), "caf\xE9 & <co>");
  EXPECT_EQ(back.ReadInt("crc", "value", 0), -1);
  ASSERT_EQ(back.Save(""), 1);  // back to the file it came from
  EXPECT_EQ(qztest::ReadWholeFile(out.path()), text);
  qztest::WriteWholeFile(out.path(), "<broken");
  EXPECT_EQ(back.Load(out.c_str(), &error), 0);
  EXPECT_EQ(error, 1);
  // A failed load also drops the section selected in the document loaded before.
  EXPECT_EQ(back.GetSection(), nullptr);
}

TEST(ManagerFuzz, DeeplyNestedDocumentsAreHandled) {
  qztest::TempFile file("deep");
  std::string text = "<XML_kQ_Tarvex>";
  // With 200000 levels, a load, search, save or removal that called itself once per level could
  // run out of stack.
  for (int i = 0; i < 200000; ++i) text += "<a>";
  for (int i = 0; i < 200000; ++i) text += "</a>";
  text += "</XML_kQ_Tarvex>";
  qztest::WriteWholeFile(file.path(), text);
  XMLManager xml;
  ASSERT_EQ(xml.Load(file.c_str()), 1);
  EXPECT_EQ(xml.SelectPath("//XML_kQ_Tarvex//b"), 0);
  EXPECT_EQ(xml.OpenPath("//XML_kQ_Tarvex//find"), 0);
  EXPECT_EQ(xml.Save(""), 1);
  CXmlNodeWrapper* root = xml.OpenNode("\\");
  // Taking out the outermost a removes the 199999 nested in it as well.
  EXPECT_EQ(xml.RemoveNodes("a", root), 1);
}

// Mutated configuration files: one that loads takes the edits, saves, and its saved
// form loads again with them and saves to the same bytes.
TEST(ManagerFuzz, MutatedDocumentsKeepTheirEditsThroughASave) {
  const std::string seed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><XML_kQ_Tarvex><find><garbage><size value=\"2\"/>"
      "<entry1 text=\"a\"/><entry2 text=\"b\"/></garbage><casesens value=\"1\"/></find>"
      "<configuration><ide><misc><active_target value=\"x\"/></misc></ide></configuration></XML_kQ_Tarvex>";
  qztest::TempFile file("fuzz");
  qztest::TempFile saved("saved");
  qztest::TempFile again("again");
  int loaded = 0;
  for (unsigned i = 0; i < 6000; ++i) {
    qztest::WriteWholeFile(file.path(), MutateText(seed, i));
    XMLManager xml;
    if (xml.Load(file.c_str()) == 0) continue;
    ++loaded;
    xml.OpenPath("//XML_kQ_Tarvex//find//garbage");
    const int32_t n = xml.ReadInt("size", "value", 0);
    // The count comes from mutated text and may be huge, so at most 39 entries are read.
    for (int32_t k = 1; k <= n && k < 40; ++k) xml.ReadString(("entry" + std::to_string(k)).c_str(), "text", "");
    xml.OpenPath("//XML_kQ_Tarvex//find");
    // Clearing removes the old casesens along with garbage. The 7 read back later is neither the
    // seed's 1 nor the default 0, so it has to come from the write below.
    xml.ClearSection();
    xml.WriteInt("casesens", "value", 7);
    xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//misc");
    // A mutation may have destroyed misc, and GetChildAt then returns null, so this loop tests the
    // pointer as well as HasNode.
    for (CXmlNodeWrapper* node = xml.GetChildAt(0); node != nullptr && node->HasNode(); node = xml.NextSibling(node)) {
      node->GetAttributeText("value");
    }
    ASSERT_EQ(xml.Save(saved.c_str()), 1) << i;
    XMLManager reloaded;
    ASSERT_EQ(reloaded.Load(saved.c_str()), 1) << i << ": " << qztest::ReadWholeFile(saved.path());
    reloaded.OpenPath("//XML_kQ_Tarvex//find");
    EXPECT_EQ(reloaded.ReadInt("casesens", "value", 0), 7) << i;
    ASSERT_EQ(reloaded.Save(again.c_str()), 1) << i;
    EXPECT_EQ(qztest::ReadWholeFile(saved.path()), qztest::ReadWholeFile(again.path())) << i;
  }
  EXPECT_GT(loaded, 100);
}

}  // namespace
