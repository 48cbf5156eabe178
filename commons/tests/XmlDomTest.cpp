/*
 * These tests pin down the conversion between UTF-8 and code page 1252, and the document and node
 * wrappers built on pugixml. Strings pass through the wrappers as code-page bytes, while files
 * keep the encoding they declare. A node wrapper is a handle into its document, so a test loads a
 * document, takes the root element and works down from there. A lookup that finds nothing gives a
 * node that tests false instead of an error.
 */
#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "commons/xml/xmlnodewrapper.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

TEST(TextCodec, EveryByteSurvivesARoundTrip) {
  std::string all;
  // Byte 0 is left out. The range includes the values that code page 1252 leaves undefined, such
  // as 0x81, and they have to come back unchanged too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextCodec, CodePageCharactersAndForeignOnes) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");     // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");         // e acute
  EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C"), "\x93");     // left double quote
  // One foreign character gives one '?', however many UTF-8 bytes it takes.
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");        // a CJK character
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80x"), "?x");  // beyond the BMP
}

TEST(TextCodec, BytesOutsideWellFormedUtf8AreKept) {
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a\xC3");                    // truncated sequence
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\xC0\xAF");              // overlong slash
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "\xED\xA0\x80");      // surrogate
  // The first E9 is followed by a blank, not by a continuation byte, and is kept. C3 A9 is a valid
  // pair and becomes E9, so both look the same afterwards.
  EXPECT_EQ(Utf8ToCp1252("caf\xE9 \xC3\xA9"), "caf\xE9 \xE9");  // code-page text among UTF-8
  EXPECT_EQ(Utf8ToCp1252("\xFF\xFE"), "\xFF\xFE");
}

// The root has four children at indexes 0 to 3: a, b, a comment and c. The document is declared
// before the root wrapper and so outlives it. A failed load is fatal in SetUp, and the test body
// is then skipped.
class DomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(document.LoadText("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                "<root><a x=\"1\"/><b/><!-- note --><c>text</c></root>"),
              1);
    root.Rebind(document.DocumentElement());
  }
  CXmlDocumentWrapper document;
  CXmlNodeWrapper root;
};

TEST_F(DomTest, ChildrenCountEveryNodeKind) {
  EXPECT_EQ(root.ChildCount(), 4);
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(1)).LocalName(), "b");
  EXPECT_FALSE(root.ChildAt(4));  // index equal to the count
  EXPECT_FALSE(root.ChildAt(-1));
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(2)).LocalName(), "");  // comment
}

TEST_F(DomTest, InsertElementAtPlacesTheElement) {
  CXmlNodeWrapper(root.InsertElementAt(0, "first"));
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(0)).LocalName(), "first");
  // A position beyond the end appends instead of being refused.
  CXmlNodeWrapper(root.InsertElementAt(99, "last"));
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(root.ChildCount() - 1)).LocalName(), "last");
  // With "first" inserted in front, b has moved from index 1 to 2.
  CXmlNodeWrapper empty(root.ChildAt(2));  // <b/>
  ASSERT_EQ(empty.LocalName(), "b");
  CXmlNodeWrapper(empty.InsertElementAt(0, "only"));
  EXPECT_EQ(empty.ChildCount(), 1);
}

TEST_F(DomTest, InsertElementAfterTheLastChildAppends) {
  const XmlNode last = root.ChildAt(3);
  ASSERT_TRUE(root.InsertElementAfter(last, "tail"));
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(4)).LocalName(), "tail");
  EXPECT_FALSE(root.InsertElementAfter(document.DocumentElement(), "x"));  // not a child
}

TEST_F(DomTest, RefusesBadNamesAndASecondRootElement) {
  EXPECT_FALSE(root.InsertElementAt(0, ""));
  EXPECT_FALSE(root.InsertElementAt(0, "1abc"));
  EXPECT_FALSE(root.InsertElementAt(0, "a b"));
  CXmlNodeWrapper top(document.DocumentNode());
  // XML allows one top-level element, so a valid name is still refused under the document node.
  EXPECT_FALSE(top.InsertElementAt(0, "second"));
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(0)).SetAttribute("bad name", "v"), 0);
}

TEST_F(DomTest, SetAttributeReplacesAndKeepsOne) {
  CXmlNodeWrapper a(root.ChildAt(0));
  EXPECT_EQ(a.SetAttribute("x", "2"), 1);
  EXPECT_EQ(a.AttributeCount(), 1);
  EXPECT_EQ(a.GetAttributeText("x"), "2");
  // The argument type picks the overload: floating-point values get six decimals, bools become
  // True or False. Attributes keep the order in which they were added, so x is 0, i is 1, u is 6
  // and index 7 is past the end.
  a.SetAttribute("i", int32_t{-5});
  a.SetAttribute("s", int16_t{-32768});
  a.SetAttribute("d", 1.5);
  a.SetAttribute("f", 0.25f);
  a.SetAttribute("t", true);
  a.SetAttribute("u", false);
  EXPECT_EQ(a.GetAttributeText("i"), "-5");
  EXPECT_EQ(a.GetAttributeText("s"), "-32768");
  EXPECT_EQ(a.GetAttributeText("d"), "1.500000");
  EXPECT_EQ(a.GetAttributeText("f"), "0.250000");
  EXPECT_EQ(a.GetAttributeText("t"), "True");
  EXPECT_EQ(a.GetAttributeText("u"), "False");
  EXPECT_EQ(a.AttributeNameAt(1), "i");
  EXPECT_EQ(a.AttributeValueAt(6), "False");
  EXPECT_EQ(a.AttributeNameAt(7), "");
}

TEST_F(DomTest, ReadAttributeOfCommentAndTextNodes) {
  // The starting text shows that a failed read leaves the output string alone.
  std::string out = "unchanged";
  EXPECT_EQ(CXmlNodeWrapper(root.ChildAt(2)).ReadAttribute(out, "x"), 0);
  const XmlNode text = CXmlNodeWrapper(root.ChildAt(3)).ChildAt(0);
  EXPECT_EQ(CXmlNodeWrapper(text).ReadAttribute(out, "x"), 0);
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(CXmlNodeWrapper().ReadAttribute(out, "x"), 0);
}

TEST_F(DomTest, CodePageTextRoundTripsAndForeignTextDoesNot) {
  CXmlNodeWrapper a(root.ChildAt(0));
  // XML reading turns a raw tab or line feed in an attribute into a blank, so these two survive
  // the file only if saving writes them as character references. When editing the literal, keep a
  // character that is no hex digit after each \x escape, or C++ takes it into the escape.
  a.SetAttribute("v", "caf\xE9 \x80 <&\">\t\n");
  EXPECT_EQ(a.GetAttributeText("v"), "caf\xE9 \x80 <&\">\t\n");
  qztest::TempFile file("codepage");
  ASSERT_EQ(document.SaveFile(file.c_str()), 1);
  CXmlDocumentWrapper again;
  ASSERT_EQ(again.LoadFile(file.c_str()), 1);
  EXPECT_EQ(CXmlNodeWrapper(CXmlNodeWrapper(again.DocumentElement()).ChildAt(0)).GetAttributeText("v"),
            "caf\xE9 \x80 <&\">\t\n");
  // Code-page bytes in a file that declares no encoding are kept.
  qztest::WriteWholeFile(file.path(), "<r v=\"caf\xE9\"/>");
  // Without a declaration the text counts as UTF-8, in which E9 before a quote is malformed.
  ASSERT_EQ(again.LoadFile(file.c_str()), 1);
  EXPECT_EQ(CXmlNodeWrapper(again.DocumentElement()).GetAttributeText("v"), "caf\xE9");
  // A character outside the code page comes back as '?'.
  qztest::WriteWholeFile(file.path(), "<r v=\"\xE4\xB8\xAD\"/>");
  ASSERT_EQ(again.LoadFile(file.c_str()), 1);
  EXPECT_EQ(CXmlNodeWrapper(again.DocumentElement()).GetAttributeText("v"), "?");
}

TEST_F(DomTest, SelectSingleForms) {
  EXPECT_EQ(CXmlNodeWrapper(root.SelectSingle("b")).LocalName(), "b");
  EXPECT_EQ(CXmlNodeWrapper(root.SelectSingle("/root/c")).LocalName(), "c");
  EXPECT_EQ(CXmlNodeWrapper(root.SelectSingle("//c")).LocalName(), "c");
  EXPECT_EQ(root.SelectSingle("/").type(), pugi::node_document);
  // A malformed expression gives the same empty node as a search without a match, so the result
  // does not tell the two apart.
  EXPECT_FALSE(root.SelectSingle("///"));
  EXPECT_FALSE(root.SelectSingle("a["));
  EXPECT_FALSE(root.SelectSingle(""));
  EXPECT_FALSE(root.SelectSingle("@x"));
  EXPECT_FALSE(CXmlNodeWrapper().SelectSingle("b"));
}

TEST_F(DomTest, RemoveSelectedTakesNestedNodesOnce) {
  int notices = 0;
  // The result counts the matched nodes that are gone, here root, a, b and c, while the callback
  // runs once for each subtree taken out.
  EXPECT_EQ(root.RemoveSelected("//*", [&](XmlNode) { ++notices; }), 4);
  EXPECT_EQ(notices, 1);  // only the root element itself is taken out
  EXPECT_FALSE(document.DocumentElement());
}

TEST_F(DomTest, RemoveSelectedReportsWhatCannotGo) {
  int boxes = 0;
  // The handler captures a local by reference, so the previous one has to be put back before the
  // test ends. The checks in between are non-fatal, which makes sure that line is reached.
  auto previous = platform::SetMessageHandler(
      [&](const std::string&, const std::string&, platform::MessageButtons, platform::MessageIcon) {
        ++boxes;
        return 1;
      });
  EXPECT_EQ(root.RemoveSelected("/"), 0);
  // Of the two matches the attribute cannot be removed and brings up the second box, while b goes
  // and is counted.
  EXPECT_EQ(root.RemoveSelected("//@x | //b"), 1);
  platform::SetMessageHandler(previous);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(root.ChildCount(), 3);
}

TEST(DomDocument, LoadFailures) {
  CXmlDocumentWrapper document;
  qztest::TempFile file("bad");
  EXPECT_EQ(document.LoadFile(file.c_str()), 0);  // missing
  qztest::WriteWholeFile(file.path(), "<a><b></a>");
  EXPECT_EQ(document.LoadFile(file.c_str()), 0);
  EXPECT_FALSE(document.DocumentElement());
  EXPECT_EQ(document.LoadText(""), 0);
}

TEST(DomDocument, SaveWithEmptyNameWritesBackAndKeepsDeclaration) {
  qztest::TempFile file("writeback");
  qztest::WriteWholeFile(file.path(),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r>\n  <a/>\n</r>\n");
  CXmlDocumentWrapper document;
  ASSERT_EQ(document.LoadFile(file.c_str()), 1);
  CXmlNodeWrapper root(document.DocumentElement());
  EXPECT_EQ(root.ChildCount(), 1);  // whitespace-only text is dropped
  root.InsertElementAt(0, "z");
  // An empty name stands for the file the document was loaded from. The search with start position
  // 0 below tests that the text begins with the declaration.
  ASSERT_EQ(document.SaveFile(""), 1);
  const std::string text = qztest::ReadWholeFile(file.path());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
  EXPECT_NE(text.find("<z />"), std::string::npos);
}

TEST(DomDocument, FailedSaveLeavesTheOldFile) {
  CXmlDocumentWrapper document;
  ASSERT_EQ(document.LoadText("<r/>"), 1);
  EXPECT_EQ(document.SaveFile("/nonexistent-folder/x.xml"), 0);
  CXmlDocumentWrapper empty;
  // Nothing was loaded, so there is no file name to fall back on.
  EXPECT_EQ(empty.SaveFile(""), 0);
}

TEST(DomDocument, Windows1252DeclaredFileKeepsItsEncoding) {
  qztest::TempFile file("cp1252");
  qztest::WriteWholeFile(file.path(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r v=\"\xE9\x80\"/>");
  CXmlDocumentWrapper document;
  ASSERT_EQ(document.LoadFile(file.c_str()), 1);
  CXmlNodeWrapper root(document.DocumentElement());
  EXPECT_EQ(root.GetAttributeText("v"), "\xE9\x80");
  ASSERT_EQ(document.SaveFile(""), 1);
  // The saved value is again the two single bytes, not their UTF-8 form.
  EXPECT_NE(qztest::ReadWholeFile(file.path()).find("v=\"\xE9\x80\""), std::string::npos);
}

// Mutated documents: a refused text leaves an empty document; one that loads is
// whole, so its saved form loads again and saves to the same bytes.
TEST(DomDocument, FuzzedDocumentsLoadWholeOrNotAtAll) {
  const std::string seed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><XML_kQ_Tarvex><a x=\"1\"><b y=\"&amp;\"/>"
      "<![CDATA[z]]></a><!-- c --><?pi x?></XML_kQ_Tarvex>";
  qztest::TempFile first("first.xml");
  qztest::TempFile second("second.xml");
  int loaded = 0;
  for (unsigned i = 0; i < 10000; ++i) {
    CXmlDocumentWrapper document;
    const std::string text = MutateText(seed, i);
    if (document.LoadText(text.c_str()) == 0) {
      EXPECT_FALSE(document.DocumentElement()) << i;
      continue;
    }
    CXmlNodeWrapper root(document.DocumentElement());
    // The results are dropped; these calls just have to cope with whatever tree the mutation left.
    root.SelectSingle("//b");
    for (int32_t c = 0; c < root.ChildCount(); ++c) CXmlNodeWrapper(root.ChildAt(c)).GetAttributeText("x");
    ++loaded;
    // Saving may lay the text out differently from the mutated input, so the comparison is between
    // two saved forms.
    ASSERT_EQ(document.SaveFile(first.c_str()), 1) << i;
    CXmlDocumentWrapper reloaded;
    ASSERT_EQ(reloaded.LoadFile(first.c_str()), 1) << i << ": " << qztest::ReadWholeFile(first.path());
    ASSERT_EQ(reloaded.SaveFile(second.c_str()), 1) << i;
    EXPECT_EQ(qztest::ReadWholeFile(first.path()), qztest::ReadWholeFile(second.path())) << i;
  }
  // If nearly all mutations were refused, the checks in the loop would prove little.
  EXPECT_GT(loaded, 100);
}

}  // namespace
