/*
 * Checks the HTML drawer step by step: parsing into atoms, wrapping and aligning them, hit
 * testing, hovering and drawing. Parser cases call the static steps with no device context. Layout
 * cases mostly build a Laid, which runs the whole layout on a recording context whose fixed
 * character size lets positions be worked out by hand. Drawing cases read back what the context
 * recorded. The last test runs layout, drawing and hovering together over damaged texts.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/htmldrawer/CHTMLDrawer.h"
#include "qzstudio/htmldrawer/HtmlColorNames.h"
#include "testsupport/Mutate.h"

namespace {

using platform::Point;
using platform::RecordingDC;
using platform::Rect;

// With no device resolution 10 points are 12 units: characters 6 wide, lines 12 high.
constexpr int32_t kChar = 6;
constexpr int32_t kLine = 12;

std::vector<std::string> Texts(const CHTMLDrawer::AtomList& atoms) {
  std::vector<std::string> texts;
  for (const auto& a : atoms) texts.push_back(a->text);
  return texts;
}

// Lays out at construction, in a rectangle two text lines high unless the test gives another.
// operator[] checks no bounds, so assert the atoms' number or texts before indexing.
struct Laid {
  CHTMLDrawer drawer;
  RecordingDC dc;
  Laid(const std::string& html, Rect rect = Rect{0, 0, 400, 24}, uint16_t alignment = 0) {
    drawer.Layout(dc, html, CHTMLFont(), rect, alignment);
  }
  const CHTMLAtom& operator[](std::size_t i) const { return *drawer.GetAtoms()[i]; }
  // The leading :: reaches the free function, which this member's name hides.
  std::vector<std::string> Texts() const { return ::Texts(drawer.GetAtoms()); }
};

TEST(CHTMLDrawerTest, TagsMakeRunsInTheirFonts) {
  Laid laid("a<b>b</b>c");
  ASSERT_EQ(laid.Texts(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(laid[0].font.bold, 0);
  EXPECT_EQ(laid[1].font.bold, 1);
  EXPECT_EQ(laid[2].font.bold, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(laid[i].line, 0);
  EXPECT_EQ(laid[1].rect.left, laid[0].rect.right);
  EXPECT_EQ(laid[2].rect.left, laid[1].rect.right);

  struct Case {
    const char* html;
    uint8_t CHTMLFont::*flag;
  };
  for (const Case& c : {Case{"<STRONG>x", &CHTMLFont::bold}, Case{"<i>x", &CHTMLFont::italic},
                        Case{"< em >x", &CHTMLFont::italic}, Case{"<u>x", &CHTMLFont::underline}}) {
    const CHTMLDrawer::AtomList atoms = CHTMLDrawer::ParseHtmlAtoms(c.html, CHTMLFont(), 0);
    ASSERT_EQ(atoms.size(), 1u) << c.html;
    EXPECT_EQ(atoms[0]->font.*c.flag, 1) << c.html;
  }
}

TEST(CHTMLDrawerTest, ParagraphsAndBreaksMakeLines) {
  Laid paragraphs("<p>x</p><p>y</p>", Rect{0, 0, 400, 100});
  ASSERT_EQ(paragraphs.Texts(), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(paragraphs[0].line, 0);
  EXPECT_EQ(paragraphs[1].line, 1);
  EXPECT_GT(paragraphs[1].rect.top, paragraphs[0].rect.bottom);

  Laid breaks("<br><br>", Rect{0, 0, 400, 100});
  // The parser's line-end atoms come out of the layout as single blanks, so an empty line still
  // has the height of its font.
  ASSERT_EQ(breaks.Texts(), (std::vector<std::string>{" ", " "}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(breaks[i].rect.bottom - breaks[i].rect.top, kLine);
  // Successive lines lie 13 units apart: 12 for the text and 1 between them.
  EXPECT_EQ(breaks[1].rect.top - breaks[0].rect.top, kLine + 1);
}

TEST(CHTMLDrawerTest, CharacterReferences) {
  struct Case {
    const char* html;
    const char* text;
  };
  // In the third case the first replacement yields a new reference, which is replaced in turn. In
  // "a;&b" the semicolon stands before the ampersand and so ends no reference.
  const Case cases[] = {{"x &nbsp; y", "x  y"}, {"&LT;", "<"},    {"&amp;lt;", "<"},  {"&quot;&gt;", "\">"},
                        {"a & b", "a & b"},     {"a;&b", "a;&b"}, {"1 < 2", "1 < 2"}, {"a<b", "a<b"}};
  for (const Case& c : cases) {
    const CHTMLDrawer::AtomList atoms = CHTMLDrawer::ParseHtmlAtoms(c.html, CHTMLFont(), 0);
    ASSERT_EQ(atoms.size(), 1u) << c.html;
    EXPECT_EQ(atoms[0]->text, c.text) << c.html;
  }
}

TEST(CHTMLDrawerTest, FontTagsNestAndRestore) {
  const CHTMLDrawer::AtomList atoms = CHTMLDrawer::ParseHtmlAtoms(
      "a<font size=+2 face=\"Courier New\">b<font color=#F00>c</font><font color=Red>d</font></font>e</font>f",
      CHTMLFont(), 0);
  ASSERT_EQ(Texts(atoms), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // Size +2 counts from the normal 3 and gives 5, whose factor 1.5 turns 10 points into 15.
  EXPECT_DOUBLE_EQ(atoms[1]->font.points, 15.0);
  EXPECT_EQ(atoms[1]->font.htmlSize, 5);
  EXPECT_EQ(atoms[1]->font.face, "Courier New");
  // The three digits are padded with zeros in front, not doubled as in CSS: #F00 becomes 000F00,
  // so only green is set, to 15.
  EXPECT_EQ(atoms[2]->font.color, platform::MakeColor(0, 15, 0));
  EXPECT_EQ(atoms[3]->font.color, platform::MakeColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(atoms[4]->font.points, 10.0);
  EXPECT_EQ(atoms[4]->font.face, "Times New Roman");
  EXPECT_DOUBLE_EQ(atoms[5]->font.points, 10.0);  // a "/font" too many changes nothing

  struct Size {
    const char* value;
    int32_t html;
    double points;
  };
  // A signed value is added to 3, so -1 gives 2 and 8 points. Above 7 the factor grows in
  // proportion: 14 / 7 x 3 = 6, hence 60 points. Text that is no number reads as 0, whose factor
  // is 1.
  for (const Size& s : {Size{"1", 1, 6.25}, Size{"-1", 2, 8.0}, Size{"7", 7, 30.0}, Size{"14", 14, 60.0},
                        Size{"x", 0, 10.0}, Size{" 4 ", 4, 11.25}}) {
    const std::string html = std::string("<font size=\"") + s.value + "\">x";
    const CHTMLDrawer::AtomList sized = CHTMLDrawer::ParseHtmlAtoms(html, CHTMLFont(), 0);
    EXPECT_EQ(sized[0]->font.htmlSize, s.html) << s.value;
    EXPECT_DOUBLE_EQ(sized[0]->font.points, s.points) << s.value;
  }
  EXPECT_EQ(HtmlColorByName("LightGoldenrodYellow"), "#FAFAD2");
  EXPECT_EQ(HtmlColorByName("grey"), "");
  const CHTMLDrawer::AtomList unknown = CHTMLDrawer::ParseHtmlAtoms("<font color=nocolour>x", CHTMLFont(), 0);
  EXPECT_EQ(unknown[0]->font.color, 0u);
}

TEST(CHTMLDrawerTest, NumbersAndAttributes) {
  EXPECT_EQ(CHTMLDrawer::ParseDecimal(" \t-12 "), -12);
  // One character that does not belong spoils the whole number; the leading 12 is not kept.
  EXPECT_EQ(CHTMLDrawer::ParseDecimal("12px"), 0);
  EXPECT_EQ(CHTMLDrawer::ParseDecimal(""), 0);
  EXPECT_EQ(CHTMLDrawer::ParseHexNumber("fF"), 255);
  // The g fills the higher position with 0: 0 x 16 + 1 = 1.
  EXPECT_EQ(CHTMLDrawer::ParseHexNumber("g1"), 1);
  std::vector<std::string> names;
  std::vector<std::string> values;
  CHTMLDrawer::ParseAttributes(" href = \"a b\" size=3 color='x'", names, values);
  EXPECT_EQ(names, (std::vector<std::string>{"href", "size", "color"}));
  // Double quotes are removed and protect the blank inside them; single quotes are ordinary
  // characters and stay in the value.
  EXPECT_EQ(values, (std::vector<std::string>{"a b", "3", "'x'"}));
}

TEST(CHTMLDrawerTest, LongWordsBreakOnlyOnAnEmptyLine) {
  const Rect rect{0, 0, 10 * kChar, 200};  // ten characters
  Laid alone("abcdefghijklmnop", rect);
  ASSERT_EQ(alone.Texts(), (std::vector<std::string>{"abcdefghij", "klmnop"}));
  EXPECT_EQ(alone[1].line, 1);
  // The long word does not fill up the line begun by "ab "; it moves to the next line, and only
  // there is it cut after ten characters.
  Laid after("ab abcdefghijklmnop", rect);
  ASSERT_EQ(after.Texts(), (std::vector<std::string>{"ab ", "abcdefghij", "klmnop"}));
  EXPECT_EQ(after[1].line, 1);
  EXPECT_EQ(after[1].rect.left, 0);
  Laid words("one two three", rect);
  EXPECT_EQ(words.Texts(), (std::vector<std::string>{"one two ", "three"}));
}

TEST(CHTMLDrawerTest, AlignmentMovesWholeLines) {
  struct Case {
    const char* html;
    uint16_t alignment;
    int32_t left;
  };
  // Three characters are 18 wide, so centred text starts at (200 - 18) / 2 = 91 and right-aligned
  // text at 200 - 18 - 1 = 181, one unit short of the edge.
  const int32_t w = 3 * kChar;
  const Case cases[] = {{"<center>abc</center>", 0, (200 - w) / 2},
                        {"abc", 1, (200 - w) / 2},
                        {"<p align=right>abc", 0, 200 - w - 1},
                        {"<p align=center>abc</p>", 2, (200 - w) / 2},
                        {"abc", 0, 0}};
  for (const Case& c : cases) {
    Laid laid(c.html, Rect{0, 0, 200, 100}, c.alignment);
    ASSERT_FALSE(laid.drawer.GetAtoms().empty()) << c.html;
    EXPECT_EQ(laid[0].rect.left, c.left) << c.html;
  }
}

TEST(CHTMLDrawerTest, LinksAreHitAndHighlighted) {
  Laid laid("go <a href=\"next\">here</a> now", Rect{0, 0, 400, 24});
  ASSERT_EQ(laid.drawer.GetLinks().size(), 1u);
  const CHTMLAtom& link = *laid.drawer.GetLinks()[0];
  EXPECT_EQ(link.text, "here");
  EXPECT_EQ(link.link, "next");
  CHTMLAtom* hit = nullptr;
  EXPECT_FALSE(laid.drawer.HitTest(Point{laid[0].rect.left + 1, laid[0].rect.top + 1}, &hit));
  // The right edge lies outside the rectangle while left and top lie inside, so runs that touch do
  // not share a point.
  EXPECT_FALSE(laid.drawer.HitTest(Point{link.rect.right, link.rect.top}, &hit));
  EXPECT_TRUE(laid.drawer.HitTest(Point{link.rect.left, link.rect.top}, &hit));
  EXPECT_EQ(hit, &link);

  Rect update;
  EXPECT_TRUE(laid.drawer.SetHover(hit, update));
  EXPECT_EQ(update, link.rect);
  EXPECT_FALSE(laid.drawer.SetHover(hit, update));
  // A fresh context records the calls of Draw alone, without those made during layout.
  RecordingDC dc;
  laid.drawer.Draw(dc, 0x0000FF, true);
  // One colour is set for each of the three atoms; the fourth call puts back the context's own
  // colour.
  EXPECT_EQ(dc.CallsStartingWith("TextColor"),
            (std::vector<std::string>{"TextColor(0x000000)", "TextColor(0x0000FF)", "TextColor(0x000000)",
                                      "TextColor(0x000000)"}));
  EXPECT_EQ(dc.DrawnTexts(), (std::vector<std::string>{"go ", "here", " now"}));
  Rect cleared;
  EXPECT_TRUE(laid.drawer.SetHover(nullptr, cleared));
  EXPECT_EQ(link.highlighted, 0);
}

class ResolutionDC : public RecordingDC {
 public:
  int32_t GetVerticalResolution() override { return 300; }
};

TEST(CHTMLDrawerTest, FontsFollowTheDeviceResolution) {
  CHTMLFont font;
  font.bold = 1;
  font.underline = 1;
  RecordingDC plain;
  ResolutionDC printer;
  // 10 x 90 / 72 = 12.5 is cut to 12, not rounded.
  EXPECT_EQ(font.CreateGdiFont(plain).height, -12);
  EXPECT_EQ(font.CreateGdiFont(printer).height, -41);
  EXPECT_EQ(font.CreateGdiFont(plain).weight, platform::Font::kBold);
  EXPECT_TRUE(font.CreateGdiFont(plain).underline);
  EXPECT_EQ(font.CreateGdiFont(plain).face, "Times New Roman");
}

TEST(CHTMLDrawerTest, DrawingLeavesTheContextsFontAndColour) {
  RecordingDC dc;
  // A colour that no atom uses, so finding it again afterwards shows that it was restored.
  dc.SetTextColor(0x123456);
  const platform::Font before = dc.State().font;
  CHTMLDrawer::DrawHtml(dc, "<font color=blue>x</font> <b>y</b>", CHTMLFont(), Rect{0, 0, 100, 40}, 0);
  EXPECT_EQ(dc.DrawnTexts(), (std::vector<std::string>{"x", " ", "y"}));
  EXPECT_EQ(dc.State().textColor, 0x123456u);
  EXPECT_EQ(dc.State().font, before);
  EXPECT_EQ(dc.State().backgroundMode, platform::BackgroundMode::kTransparent);
}

// Mutated texts never fail: every atom stays within the text and the layout ends.
TEST(CHTMLDrawerTest, MutatedTextsLayOut) {
  const std::vector<std::string> seeds = {
      "<p align=center>Sheet <b>summary</b></p><font size=+2 color=#0A0>ok</font><br>&amp;&lt;x&gt;",
      "<a href=\"http://x\">link</a> text <center>c</center><font face=Arial size=7>big</font>",
      "plain words that wrap across a narrow rectangle again and again"};
  // The fixed seed gives the same random sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(49);
  for (int round = 0; round < 3000; ++round) {
    const std::string& seed = seeds[static_cast<std::size_t>(round) % seeds.size()];
    const std::string html = qztest::Mutated(seed, rng, 8);
    RecordingDC dc;
    CHTMLDrawer drawer;
    // Widths run from 30 units, five characters, to 229, so words are both broken and wrapped.
    drawer.Layout(dc, html, CHTMLFont(), Rect{0, 0, 30 + round % 200, 80}, static_cast<uint16_t>(round % 3));
    for (const auto& atom : drawer.GetAtoms()) ASSERT_LE(atom->text.size(), html.size() + 1) << html;
    drawer.Draw(dc, 0xFF0000, true);
    Rect update;
    drawer.SetHover(drawer.GetLinks().empty() ? nullptr : drawer.GetLinks()[0], update);
  }
}

}  // namespace
