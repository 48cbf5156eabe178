/*
 * Feeds small template texts to ReportTemplate and compares the answer, the page values and the
 * element tree with what the text should give. Report and LabelIn wrap a body, so that a case
 * states only the property it is about, and OnlyLabel walks back to the label that LabelIn made. A
 * table drives the single-property cases, while separate tests cover the tree, the top-level
 * syntax, text lengths and files. The last test loads randomly altered text and asks only for an
 * answer of 0 or 1.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/File.h"
#include "qzstudio/report/ReportTemplate.h"
#include "testsupport/Mutate.h"
#include "testsupport/ParamName.h"
#include "testsupport/TempFile.h"

namespace {

// A report body around `body`.
std::string Report(const std::string& body) { return "object Report1: TQuickRep\n" + body + "\nend\n"; }

// A band holding one label whose body is `body`.
std::string LabelIn(const std::string& body) {
  // The line break after the body lets `end` start on a line of its own, even when the body stops
  // in the middle of one.
  return Report("  object Band1: TQRBand\n    object Label1: TQRLabel\n" + body + "\n    end\n  end");
}

// Call it only after a load that left a root, since the root is not checked here; a missing child
// makes at() throw.
const ReportElement& OnlyLabel(const ReportTemplate& t) { return *t.GetRoot()->children.at(0)->children.at(0); }

// Page values are kept as whole hundredths: 100.5 becomes 10050 and 12.25 becomes 1225. The list
// may run over several lines, and entries 0, 2, 4 and 5 are the ones checked.
TEST(ReportTemplate, PageValuesAndOrientation) {
  ReportTemplate t;
  ASSERT_EQ(t.LoadText(Report("  Width = 794\n  Height = 1123\n  Page.Values = (\n    100.5\n    0 20 0 15 12.25)\n"
                              "  Page.Orientation = poPortrait")),
            1);
  EXPECT_EQ(t.pageValue0, 10050);
  EXPECT_EQ(t.pageValue2, 2000);
  EXPECT_EQ(t.pageValue4, 1500);
  EXPECT_EQ(t.pageValue5, 1225);
  // Portrait exchanges the two sizes, so a Width of 794 ends up as the page height; landscape,
  // below, keeps them as written.
  EXPECT_EQ(t.pageWidth, 1123);
  EXPECT_EQ(t.pageHeight, 794);
  EXPECT_EQ(t.orientation, 0);
  // The report's own box keeps nothing of the page size.
  EXPECT_EQ(t.GetRoot()->width, 0);

  ReportTemplate landscape;
  // Properties may share a line, and the orientation word is read whatever its case.
  ASSERT_EQ(landscape.LoadText(Report("Width = 794 Height = 1123 Page.Orientation = POLANDSCAPE")), 1);
  EXPECT_EQ(landscape.pageWidth, 794);
  EXPECT_EQ(landscape.pageHeight, 1123);
  EXPECT_EQ(landscape.orientation, 1);

  // Values not given are 0; a malformed list reads what it can.
  // Values not given are 0; a list without its closing parenthesis keeps what it read.
  ReportTemplate few;
  // The unclosed list stops at `end`, which still closes the report, so the load succeeds. The
  // third entry, 2.5, gives 250.
  ASSERT_EQ(few.LoadText(Report("Page.Values = (7 1 2.5")), 1);
  EXPECT_EQ(few.pageValue0, 700);
  EXPECT_EQ(few.pageValue2, 250);
  EXPECT_EQ(few.pageValue4, 0);
  EXPECT_EQ(few.pageValue5, 0);
}

// One row of the table. The defaults are what a label holds when nothing sets it, so a row lists
// values only up to the last field it changes.
struct ValueCase {
  const char* body;  // inside a label
  int loads;
  // What the label holds after a successful load.
  int32_t left = 0;
  // Fractions are cut off, not rounded: 12.9 reads as 12.
  int32_t width = 0;
  // White unless set; rows that fill in a later field have to repeat this value.
  uint32_t frameColour = 0xFFFFFF;
  // A sum of bits: bold 1, italic 2, underline 4, strike-out 8. Bold, underline and strike-out
  // together give 13.
  int32_t style = 0;
  int alignment = 0;
  const char* caption = "";
};

class ReportTemplateValues : public testing::TestWithParam<ValueCase> {};

TEST_P(ReportTemplateValues, Label) {
  const ValueCase& c = GetParam();
  ReportTemplate t;
  ASSERT_EQ(t.LoadText(LabelIn(c.body)), c.loads) << c.body;
  // After a failed load the tree may lack the label, so nothing below may look for it.
  if (!c.loads) return;
  const ReportElement& label = OnlyLabel(t);
  EXPECT_EQ(label.kind, ReportElement::kLabel);
  EXPECT_EQ(label.name, "Label1");
  EXPECT_EQ(label.left, c.left);
  EXPECT_EQ(label.width, c.width);
  EXPECT_EQ(label.frameColour, c.frameColour);
  EXPECT_EQ(label.font.style, c.style);
  EXPECT_EQ(label.alignment, c.alignment);
  EXPECT_EQ(label.caption, c.caption);
}

// Each row is one property text with the expected outcome. A wrong form of value, such as a style
// without brackets, a negative colour or an unknown alignment, fails the whole load. Some unknown
// words do not: an unknown style name is dropped from the set, and clMaroon or the lower-case
// clred load as colour 0. Colours hold red in the lowest byte, so 255 is red and clYellow is
// 0x00FFFF. Properties a label has no use for are skipped, but their values must still be
// readable.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportTemplateValues,
    testing::Values(ValueCase{"Left = -12", 1, -12}, ValueCase{"Left = +7", 1, 7}, ValueCase{"Width = 12.9", 1, 0, 12},
                    ValueCase{"Left = x", 0}, ValueCase{"Left 12", 0},
                    ValueCase{"Font.Style = [fsBold, fsItalic]", 1, 0, 0, 0xFFFFFF, 3},
                    ValueCase{"Font.Style = [fsBold fsUnderline,fsStrikeOut]", 1, 0, 0, 0xFFFFFF, 13},
                    ValueCase{"Font.Style = [FSBOLD, fsFancy]", 1, 0, 0, 0xFFFFFF, 1}, ValueCase{"Font.Style = []", 1},
                    ValueCase{"Font.Style = [fsBold; fsItalic]", 0}, ValueCase{"Font.Style = fsBold", 0},
                    ValueCase{"Frame.Color = clMaroon", 1, 0, 0, 0}, ValueCase{"Frame.Color = 255", 1, 0, 0, 0x0000FF},
                    ValueCase{"Frame.Color = clYellow", 1, 0, 0, 0x00FFFF},
                    ValueCase{"Frame.Color = clred", 1, 0, 0, 0},  // colour names keep their case
                    ValueCase{"Frame.Color = $FF", 0}, ValueCase{"Frame.Color = -1", 0},
                    ValueCase{"Alignment = taCenter\nCaption = 'Total'", 1, 0, 0, 0xFFFFFF, 0, 2, "Total"},
                    ValueCase{"Alignment = taJustify", 0},
                    ValueCase{"Caption = 'cut at the line end\n", 1, 0, 0, 0xFFFFFF, 0, 0, "cut at the line end"},
                    ValueCase{"Caption 'no equals'", 0},  // the caption stays empty, "no" is then a name
                    ValueCase{"Frame.DrawTop = TRUE Frame.DrawLeft = false", 1}, ValueCase{"Frame.DrawTop = yes", 0},
                    ValueCase{"Picture.Data = {00FF}", 0},
                    ValueCase{"Color = clWhite Size.Values = (1 2) Description.Strings = ('a' 'b')", 1},
                    ValueCase{"Shape = qrsHorLine", 1},  // a label skips the shape's property
                    ValueCase{"object Inner: TQRLabel\nend", 0}),
    [](const testing::TestParamInfo<ValueCase>& info) { return qztest::ParamName(info.param.body, info.index); });

TEST(ReportTemplate, TreeOfBandsLabelsImagesAndShapes) {
  ReportTemplate t;
  // Covers nesting at two depths: the label sits inside the band, while the image and the shape
  // are siblings of the band.
  ASSERT_EQ(t.LoadText(Report("  object Title: TQRBand\n    BandType = rbTitle\n    Height = 40\n"
                              "    Frame.Width = 2\n    Frame.DrawBottom = True\n"
                              "    object TQRLabel\n      Font.Name = 'Arial'\n      FontSize = 10\n    end\n"
                              "  end\n"
                              "  object Logo: TQRImage\n    Left = 5\n  end\n"
                              "  object Rule: TQRShape\n    Shape = qrsVertLine\n    Pen.Width = 3\n"
                              "    Pen.Color = clBlue\n    Pen.Style = psDot\n  end")),
            1);
  const ReportElement& root = *t.GetRoot();
  EXPECT_EQ(root.kind, ReportElement::kReport);
  // Stops the test on a wrong count, because the checks below index all three children.
  ASSERT_EQ(root.children.size(), 3u);
  const ReportElement& band = *root.children[0];
  EXPECT_EQ(band.name, "Title");
  EXPECT_EQ(band.bandType, ReportElement::kTitle);
  EXPECT_EQ(band.height, 40);
  EXPECT_EQ(band.frameWidth, 2);
  EXPECT_EQ(band.drawBottom, 1);
  ASSERT_EQ(band.children.size(), 1u);
  EXPECT_EQ(band.children[0]->name, "");  // a child without a colon has only a class
  EXPECT_EQ(band.children[0]->font.face, "Arial");
  // The size comes from FontSize, written without a dot, and joins the face from Font.Name in the
  // same font.
  EXPECT_EQ(band.children[0]->font.size, 10);
  EXPECT_EQ(root.children[1]->kind, ReportElement::kImage);
  EXPECT_EQ(root.children[1]->left, 0);  // an image keeps no property
  const ReportElement& shape = *root.children[2];
  EXPECT_EQ(shape.shape, ReportElement::kVerticalLine);
  EXPECT_EQ(shape.penWidth, 3);
  // Blue sits in the highest of the three colour bytes.
  EXPECT_EQ(shape.penColour, 0xFF0000u);
}

// The root is judged apart from the answer. A fault in the header line leaves no root, whereas a
// fault inside the body fails the load but leaves the root already made. Empty text is a success
// without a root.
TEST(ReportTemplate, TopLevelObjects) {
  struct Case {
    const char* text;
    int loads;
    bool root;
  } const cases[] = {
      {"object Anything: TWhatever\nend\n", 1, true},
      {"", 1, false},
      {" \r\n\t", 0, false},                                       // whitespace is no object
      {"object Report1 TQuickRep\nend", 0, false},                 // no colon
      {"thing Report1: TQuickRep\nend", 0, false},                 // no object
      {"object R: T\n", 0, true},                                  // the end of the text inside the body
      {"object R: T\nend\x1A trailing bytes", 1, true},            // 0x1A ends the text
      {"object R: T\n  Left = {\nend", 0, true},                   // embedded binary data
      {"object R: T\n  object X: TQRChart\n  end\nend", 0, true},  // a class without an element
      {"object R: T\n  object\tX: TQRBand\n  end\nend", 0, true},  // no blank after object
      {"object A: T\nend\nobject B: T\n  object L: TQRLabel\n  end\nend\n", 1, true},
  };
  for (const Case& c : cases) {
    ReportTemplate t;
    EXPECT_EQ(t.LoadText(c.text), c.loads) << c.text;
    EXPECT_EQ(t.GetRoot() != nullptr, c.root) << c.text;
  }
  // A later top-level object replaces the earlier one.
  ReportTemplate t;
  // Index 10 is the last row, so rows must be added after it or the index changed. Object A has no
  // children and B has one, hence the count tells which of them was kept.
  ASSERT_EQ(t.LoadText(cases[10].text), 1);
  EXPECT_EQ(t.GetRoot()->children.size(), 1u);
}

// The limit is inclusive: 256 characters load and 257 fail the whole text.
TEST(ReportTemplate, QuotedTextsOfAtMost256Characters) {
  ReportTemplate fits;
  EXPECT_EQ(fits.LoadText(LabelIn("Caption = '" + std::string(256, 'x') + "'")), 1);
  EXPECT_EQ(OnlyLabel(fits).caption.size(), 256u);
  ReportTemplate over;
  EXPECT_EQ(over.LoadText(LabelIn("Caption = '" + std::string(257, 'x') + "'")), 0);
  ReportTemplate skipped;  // a skipped quoted value has no limit but must close
  EXPECT_EQ(skipped.LoadText(Report("Description.Strings = '" + std::string(1000, 'x') + "'")), 1);
  // Loads into the same template again; the earlier success does not carry over into the answer.
  EXPECT_EQ(skipped.LoadText(Report("Description.Strings = 'never closed")), 0);
}

TEST(ReportTemplate, Files) {
  ReportTemplate t;
  // A file that cannot be opened fails, unlike the empty file below, which loads as empty text
  // does and leaves no root.
  EXPECT_EQ(t.Load("/nonexistent/report.qr"), 0);
  EXPECT_EQ(t.GetRoot(), nullptr);

  qztest::TempFile empty("empty.qr");
  ASSERT_TRUE(platform::OverwriteFile(empty.path(), ""));
  EXPECT_EQ(t.Load(empty.path()), 1);
  EXPECT_EQ(t.GetRoot(), nullptr);

  // Longer than one read chunk.
  qztest::TempFile file("report.qr");
  ASSERT_TRUE(platform::OverwriteFile(file.path(), LabelIn("Caption = '" + std::string(200, 'y') + "'")));
  EXPECT_EQ(t.Load(file.path()), 1);
  EXPECT_EQ(t.GetFileName(), file.path());
  // Every character has to arrive, so a loss or repeat where two chunks meet would show here.
  EXPECT_EQ(OnlyLabel(t).caption, std::string(200, 'y'));
}

// The seed text mixes numbers, colours, sets, lists and quoted texts, so that the alterations
// reach many of the value readers.
TEST(ReportTemplate, MutatedTemplatesLoadOrFailCleanly) {
  const std::string seed = LabelIn(
      "Left = 8 Top = -3 Width = 120.5 Height = 20 Frame.Color = clGray Frame.DrawTop = true\n"
      "Font.Name = 'Verdana' Font.Style = [fsBold, fsItalic] Alignment = taRightJustify Caption = 'Sum'\n"
      "Page.Values = (1 2 3 4 5 6) Description.Strings = ('x') Shape = qrsRectangle");
  // A fixed seed repeats the same random sequence, so a failing round can be found again.
  std::mt19937 rng(67);
  for (int i = 0; i < 20000; ++i) {
    // Each round alters the intact seed text, so changes do not pile up from one round to the
    // next.
    const std::string text = qztest::Mutated(seed, rng, 8);
    ReportTemplate t;
    const int loaded = t.LoadText(text);
    // Either answer will do; what the loop looks for is a crash, a hang or a stray result.
    ASSERT_TRUE(loaded == 0 || loaded == 1);
  }
}

}  // namespace
