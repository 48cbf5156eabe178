/*
 * Loads report templates into ReportDrawer, renders them into a recording device context and
 * compares the recorded calls, the context and the font counter with values worked out from the
 * band heights. Band and Label build the template text, and RowsRender plays the data source whose
 * row count decides how many detail passes run. A rendering test loads its template first, sets a
 * render if it wants one, and then calls RenderReport. The font and frame tests call the drawer
 * directly, without a template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/report/ReportDrawer.h"
#include "qzstudio/report/kQPrintingRender.h"

using platform::RecordingDC;

namespace {

// A render of `rows` detail rows that answers a label's field with the row.
class RowsRender : public kQPrintingRender {
 public:
  explicit RowsRender(int rows) : rows_(rows) {}
  // Restarts at row 1, so one render can serve several renderings; with no rows it answers 0.
  int BeginDetail(int, ReportContext&, int) override {
    row_ = 1;
    return rows_ >= 1;
  }
  // With three rows the answers are 1, 1, 0 and row_ stays at 3.
  int NextDetail(int, ReportContext&, int) override {
    if (row_ >= rows_) return 0;
    ++row_;
    return 1;
  }
  // The value left in context.fieldValue is the text the label draws. Putting context.y into it
  // shows where the band stood at that moment, as in "Field1 row 2 at 65".
  int RenderPage(PageLayoutInfo* layout, platform::DeviceContext&, const platform::Rect* rect, ReportElement* element,
                 ReportContext& context, int mode) override {
    EXPECT_EQ(layout, nullptr);
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(mode, 1);
    fields.push_back(element ? element->name : "");
    context.fieldValue = platform::Format("%s row %d at %d", context.fieldName.c_str(), row_, context.y);
    return 1;
  }
  std::vector<std::string> fields;

 private:
  int rows_;
  int row_ = 0;
};

// The body goes in before the closing end, so objects in it become children of the band.
std::string Band(const char* type, int height, const std::string& body = "") {
  return platform::Format("object B: TQRBand\nBandType = %s\nHeight = %d\n%s\nend\n", type, height, body.c_str());
}
// Face and default height are the same for every label, which is what lets a whole report manage
// with one font. A label with a name is filled by the render; one without shows its caption.
std::string Label(const char* caption, const char* name = "", int top = 0, int height = 10) {
  const std::string head = *name ? platform::Format("object %s: TQRLabel\n", name) : std::string("object TQRLabel\n");
  return head +
         platform::Format("Font.Name = 'Arial'\nCaption = '%s'\nLeft = 5\nTop = %d\nWidth = 100\nHeight = %d\nend\n",
                          caption, top, height);
}

// Bands listed out of their printing order; the summary band is never drawn.
std::string ReportOfAllBands() {
  // Each band has a height of its own, so a wrong sum in context.y shows which band was skipped or
  // counted twice. "Own" and the picture hang directly under the report, outside the bands.
  return "object Report1: TQuickRep\n" + Band("rbPageFooter", 50, Label("PF")) +
         Band("rbDetail", 5, Label("x", "Field1")) + Band("rbSummary", 60, Label("SUM")) +
         Band("rbGroupFooter", 40, Label("GF")) + Band("rbTitle", 10, Label("T")) +
         Band("rbGroupHeader", 30, Label("GH")) + Band("rbPageHeader", 20, Label("PH")) + Label("Own") +
         "object Pic: TQRImage\nend\nend\n";
}

TEST(ReportDrawer, BandsInOrderWithOneDetailPassPerRow) {
  ReportDrawer drawer;
  ASSERT_EQ(drawer.GetTemplate().LoadText(ReportOfAllBands()), 1);
  RowsRender render(3);
  drawer.SetRender(&render);
  RecordingDC dc;
  ReportContext context;
  context.y = 99;  // reset by the rendering
  EXPECT_EQ(drawer.RenderReport(dc, context, 1), 1);
  // The detail band starts at 10 + 20 + 30 = 60 and moves down 5 per row. "Own" belongs to no band
  // and is drawn again after each detail row.
  const std::vector<std::string> expected = {
      "T",   "PH", "GH", "Field1 row 1 at 60", "Own", "Field1 row 2 at 65", "Own", "Field1 row 3 at 70",
      "Own", "GF", "PF"};
  EXPECT_EQ(dc.DrawnTexts(), expected);
  EXPECT_EQ(render.fields, (std::vector<std::string>{"Field1", "Field1", "Field1"}));
  // The sum is 165; the summary band's 60 is not in it.
  EXPECT_EQ(context.y, 10 + 20 + 30 + 3 * 5 + 40 + 50);
  EXPECT_EQ(context.rowCount, 3);
  EXPECT_EQ(context.depth, 0);
  EXPECT_EQ(context.detailActive, 0);
  // One font for every label (same face, style and height), released at the end.
  EXPECT_EQ(drawer.GetFontChanges(), 1);
  EXPECT_EQ(drawer.GetReportFont(), nullptr);
}

// The named label needs a render and is left out, yet its band still adds its 5, so y ends at 155.
TEST(ReportDrawer, WithoutARenderTheDetailPassRunsOnceAndYAdvances) {
  ReportDrawer drawer;
  ASSERT_EQ(drawer.GetTemplate().LoadText(ReportOfAllBands()), 1);
  RecordingDC dc;
  ReportContext context;
  drawer.RenderReport(dc, context, 1);
  EXPECT_EQ(dc.DrawnTexts(), (std::vector<std::string>{"T", "PH", "GH", "Own", "GF", "PF"}));
  EXPECT_EQ(context.y, 10 + 20 + 30 + 5 + 40 + 50);
  EXPECT_EQ(context.rowCount, 1);

  // A render without rows does the same.
  RowsRender none(0);
  drawer.SetRender(&none);
  // A fresh recorder keeps the second run's calls apart from the first's.
  RecordingDC again;
  drawer.RenderReport(again, context, 1);
  EXPECT_EQ(again.DrawnTexts(), dc.DrawnTexts());
  EXPECT_TRUE(none.fields.empty());
}

// The direct children of the report are still drawn once, and y keeps only the title's 10.
TEST(ReportDrawer, WithoutADetailBandTheDetailPassAddsNothing) {
  ReportDrawer drawer;
  ASSERT_EQ(drawer.GetTemplate().LoadText("object R: T\n" + Band("rbTitle", 10) + Label("Own") + "end\n"), 1);
  RecordingDC dc;
  ReportContext context;
  drawer.RenderReport(dc, context, 0);
  EXPECT_EQ(context.y, 10);
  EXPECT_EQ(dc.DrawnTexts(), (std::vector<std::string>{"Own"}));
}

// The title band is there only to push the page header down to y 100, so that the expected
// coordinates prove the band offset is added.
TEST(ReportDrawer, LabelRectangleFontAndColour) {
  ReportDrawer drawer;
  ASSERT_EQ(drawer.GetTemplate().LoadText(
                "object R: T\n" + Band("rbTitle", 100) +
                Band("rbPageHeader", 40,
                     "object TQRLabel\nCaption = 'Total'\nLeft = 30\nTop = 10\nWidth = 60\nHeight = 20\n"
                     "Font.Color = clBlue\nFont.Style = [fsBold]\nAlignment = taRightJustify\n"
                     "Frame.DrawLeft = true\nFrame.Color = 255\nend\n") +
                "end\n"),
            1);
  RecordingDC dc;
  ReportContext context;
  drawer.RenderReport(dc, context, 0);
  // The band is drawn at y 100: the label spans 110 to 130, shrunk by 2 on each side.
  EXPECT_EQ(dc.CallsStartingWith("Clip("), (std::vector<std::string>{"Clip(32,112,88,128)"}));
  // No face name: red whatever the font colour; bold at the label's height.
  EXPECT_EQ(dc.CallsStartingWith("TextColor("), (std::vector<std::string>{"TextColor(0x0000FF)"}));
  EXPECT_EQ(dc.CallsStartingWith("Font(,20,700)").size(), 1u);
  ASSERT_EQ(dc.CallsStartingWith("DrawText(").size(), 1u);
  EXPECT_NE(dc.CallsStartingWith("DrawText(")[0].find("right,\"Total\""), std::string::npos);
  // The label's left side in its frame colour, around the label's own box.
  const std::vector<std::string> calls = dc.Calls();
  const auto frame = std::find(calls.begin(), calls.end(), "Pen(solid,0,0x0000FF)");
  // Must stop the test here: the next two checks read the entries after the pen and would run past
  // the end without it.
  ASSERT_NE(frame, calls.end());
  EXPECT_EQ(*(frame + 1), "MoveTo(30,110)");
  EXPECT_EQ(*(frame + 2), "LineTo(30,130)");
}

// The change counter rises only when the wanted font differs from the selected one, so selecting
// the same font twice counts once.
TEST(ReportDrawer, FontCache) {
  ReportDrawer drawer;
  ReportFont arial{"Arial", ReportFont::kItalic | ReportFont::kUnderline, 0, 12};
  EXPECT_EQ(drawer.SelectReportFont(arial), 1);
  const platform::Font expected{"Arial", 12, platform::Font::kNormal, true, true, false};
  ASSERT_NE(drawer.GetReportFont(), nullptr);
  EXPECT_EQ(*drawer.GetReportFont(), expected);
  drawer.SelectReportFont(arial);
  EXPECT_EQ(drawer.GetFontChanges(), 1);
  // The first differs from the selected font in style and height, the second in face, the third in
  // style alone. Each counts once, giving 1 + 3 = 4.
  for (ReportFont other :
       {ReportFont{"Arial", 2, 0, 13}, ReportFont{"Verdana", 2, 0, 13}, ReportFont{"Verdana", 8, 0, 13}}) {
    drawer.SelectReportFont(other);
  }
  EXPECT_EQ(drawer.GetFontChanges(), 4);
  EXPECT_TRUE(drawer.GetReportFont()->strikeOut);
  // Releasing forgets the selected font, so choosing the very same one again counts as a change.
  drawer.FreeReportFont();
  drawer.SelectReportFont(ReportFont{"Verdana", 8, 0, 13});
  EXPECT_EQ(drawer.GetFontChanges(), 5);
}

// With y 50 the box spans 10 to 110 across and 50 to 70 down. Only the sides switched on are
// drawn, here without the left one, and the pen is put back to solid black afterwards.
TEST(ReportDrawer, FramesAndLines) {
  ReportElement box(ReportElement::kBand);
  box.left = 10;
  box.width = 100;
  box.height = 20;
  box.frameWidth = 3;
  box.frameColour = 0x123456;
  box.drawTop = box.drawRight = box.drawBottom = 1;
  RecordingDC dc;
  ReportDrawer::DrawElementFrame(dc, box, 50);
  EXPECT_EQ(dc.Calls(),
            (std::vector<std::string>{"Pen(solid,3,0x123456)", "MoveTo(10,50)", "LineTo(110,50)", "MoveTo(110,50)",
                                      "LineTo(110,70)", "MoveTo(10,70)", "LineTo(110,70)", "Pen(solid,0,0x000000)"}));

  // At y 50 the box spans 10 to 110 and 55 to 75. The horizontal line runs at half its height, 55
  // + 10 = 65, and the vertical one at half its width, 10 + 50 = 60.
  struct Case {
    int shape;
    std::vector<std::string> lines;
  } const cases[] = {{ReportElement::kHorizontalLine, {"MoveTo(10,65)", "LineTo(110,65)"}},
                     {ReportElement::kVerticalLine, {"MoveTo(60,55)", "LineTo(60,75)"}},
                     {ReportElement::kRectangle, {}}};
  for (const Case& c : cases) {
    ReportElement shape(ReportElement::kShape);
    shape.left = 10;
    shape.top = 5;
    shape.width = 100;
    shape.height = 20;
    shape.shape = c.shape;
    ReportContext context;
    context.y = 50;
    RecordingDC lines;
    ReportDrawer::DrawLineElement(lines, shape, context);
    // Taking the moves first and the lines second leaves pen calls out of the comparison; with one
    // line per shape the drawing order is kept.
    std::vector<std::string> drawn = lines.CallsStartingWith("MoveTo");
    for (const std::string& l : lines.CallsStartingWith("LineTo")) drawn.push_back(l);
    EXPECT_EQ(drawn, c.lines) << c.shape;
  }
}

// An empty drawer still answers 1, so the result alone does not tell that something was drawn.
TEST(ReportDrawer, NoRootDrawsNothing) {
  ReportDrawer drawer;
  RecordingDC dc;
  ReportContext context;
  EXPECT_EQ(drawer.RenderReport(dc, context, 0), 1);
  EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace
