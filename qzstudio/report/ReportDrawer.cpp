/*
 * Draws the report template on a device context, moving down the page in context.y. RenderReport
 * resets the context and hands the root to RenderElement, which goes through the phases in order
 * and calls itself for the bands; context.depth tells the report (1) from what is nested in it (2
 * or more). Data comes from the attached render: BeginDetail and NextDetail step through the rows,
 * RenderPage answers the text of named labels. The labels share one cached font, released when the
 * report is done.
 */
#include "qzstudio/report/ReportDrawer.h"

#include "platform/DrawTextFormat.h"
#include "qzstudio/report/PrintTrace.h"
#include "qzstudio/report/kQPrintingRender.h"

using platform::Point;
using platform::Rect;

namespace {

// The passes over a report's children.
enum Phase : int { kTitles, kPageHeaders, kGroupHeaders, kDetails, kGroupFooters, kPageFooters, kPhases };

// Red in the 0x00BBGGRR order; a label whose template gave no font face is written in it.
constexpr platform::Color kNoFaceColour = 0x0000FF;
constexpr platform::Color kHeaderFrameColour = platform::MakeColor(64, 0, 128);
constexpr int32_t kHeaderInset = 4;

}  // namespace

void ReportDrawer::DrawHeaderText(platform::DeviceContext& dc, Point at, std::string_view text, int32_t lineHeight) {
  SchemaTextBlockStyle style;
  style.textColor = 0x000000;
  style.fillColor = 0xFFFFFF;
  style.fill = 1;
  style.frame = 0;
  style.frameColor = kHeaderFrameColour;
  style.anchorMarker = 0;
  style.horizontalAlign = 1;
  style.verticalAlign = 1;
  // A string_view need not end in a zero character, which c_str() has to supply.
  const std::string line(text);
  textDrawer_.DrawTextBlock(dc, 1, Point{at.x + kHeaderInset, at.y + kHeaderInset}, line.c_str(),
                            TextBlockFont{"Verdana", 0, lineHeight}, style);
}

int ReportDrawer::RenderReport(platform::DeviceContext& dc, ReportContext& context, int mode) {
  // Saved around the reset, which would clear it. What gets drawn is template_, not the report
  // this pointer names.
  ReportTemplate* report = context.report;
  context = ReportContext{};
  context.report = report;
  if (!template_.GetRoot()) return 1;
  PrintTrace("<---------- START ---------->\n");
  RenderElement(dc, template_.GetRoot(), context, mode);
  // A running total over the drawer's life, not the count of this report alone.
  PrintTrace("Font changed %d times\n", fontChanges_);
  FreeReportFont();
  return 1;
}

void ReportDrawer::RenderBand(platform::DeviceContext& dc, ReportElement& band, ReportContext& context, int mode) {
  RenderElement(dc, &band, context, mode);
  // Drawn after the contents, so the frame lies on top of them. context.y is still the band's top
  // here, because the single pass over a band's contents does not advance it.
  DrawElementFrame(dc, band, context.y);
  context.y += band.height;
}

int ReportDrawer::RenderElement(platform::DeviceContext& dc, ReportElement* element, ReportContext& context, int mode) {
  if (!element) return 0;
  ++context.depth;
  // Taken once on entry: the element's labels are placed from it in every pass, while its shapes
  // are placed from the moving context.y.
  const int32_t ybase = context.y;
  // A band starts at kDetails because that is the pass which draws labels and shapes.
  int phase = context.depth >= 2 ? kDetails : kTitles;
  ReportElement* detail = nullptr;
  while (phase < kPhases) {
    for (const auto& child : element->children) {
      ReportElement& c = *child;
      const bool band = c.kind == ReportElement::kBand;
      const bool quiet = context.detailActive == 0;
      switch (phase) {
        case kTitles:
          if (band && quiet && c.bandType == ReportElement::kTitle) RenderBand(dc, c, context, mode);
          break;
        case kPageHeaders:
          if (band && quiet && c.bandType == ReportElement::kPageHeader) RenderBand(dc, c, context, mode);
          break;
        case kGroupHeaders:
          if (band && c.bandType == ReportElement::kGroupHeader) {
            RenderBand(dc, c, context, mode);
            context.rowCount = 0;
          }
          break;
        case kDetails:
          if (band && c.bandType == ReportElement::kDetail) {
            detail = &c;
            if (context.detailActive == 1) {
              RenderElement(dc, &c, context, mode);
            } else if (render_ && render_->BeginDetail(0, context, mode)) {
              context.detailActive = 1;
              RenderElement(dc, &c, context, mode);
            }
          } else if (c.kind == ReportElement::kLabel) {
            DrawLabel(dc, c, ybase, context, mode);
          } else if (c.kind == ReportElement::kShape) {
            DrawLineElement(dc, c, context);
          }
          break;
        case kGroupFooters:
          if (band && quiet && c.bandType == ReportElement::kGroupFooter) RenderBand(dc, c, context, mode);
          break;
        case kPageFooters:
          if (band && quiet && c.bandType == ReportElement::kPageFooter) RenderBand(dc, c, context, mode);
          break;
        default: break;
      }
    }
    if (context.depth >= 2) break;  // a band's contents take one pass
    if (phase != kDetails) {
      ++phase;
      continue;
    }
    ++context.rowCount;
    // A page header 30 high followed by three rows of a detail band 20 high puts the rows at y 30,
    // 50 and 70 and the next band at 90. With several detail bands, the height of the last one is
    // the step.
    if (detail) context.y += detail->height;
    // While the render has another row the phase stays at kDetails, so the same children are drawn
    // again further down.
    if (!render_ || !render_->NextDetail(0, context, mode)) {
      phase = kGroupFooters;
      // The footer bands are drawn only while this is 0.
      context.detailActive = 0;
    }
  }
  --context.depth;
  return 1;
}

void ReportDrawer::DrawLabel(platform::DeviceContext& dc, ReportElement& label, int32_t ybase, ReportContext& context,
                             int mode) {
  // The font is as high as the label's box; the size read from the template plays no part in it.
  label.font.height = label.height;
  const Rect box{label.left, ybase + label.top, label.left + label.width, ybase + label.top + label.height};
  // An empty caption skips the question to the render too, so a named label needs some caption for
  // its value to appear.
  if (!label.caption.empty()) {
    dc.SetTextColor(label.font.face.empty() ? kNoFaceColour : label.fontColour);
    SelectReportFont(label.font);
    platform::ScopedFont font(dc, *font_);
    // Keeps the text clear of the frame: a frame 1 wide leaves 3 units free on each side.
    const int32_t inset = label.frameWidth + 2;
    const Rect text{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    if (!label.name.empty()) {
      // The render finds the label's name in fieldName and is to answer in fieldValue. With no
      // render attached, fieldValue is shown as it stands.
      context.fieldName = label.name;
      if (render_) render_->RenderPage(nullptr, dc, nullptr, &label, context, mode);
    }
    const std::string& shown = label.name.empty() ? label.caption : context.fieldValue;
    static constexpr uint32_t kAlign[] = {platform::DT_LEFT, platform::DT_RIGHT, platform::DT_CENTER};
    const uint32_t align = label.alignment >= 0 && label.alignment <= 2 ? kAlign[label.alignment] : platform::DT_LEFT;
    platform::DrawFormattedText(dc, shown, text, platform::DT_VCENTER | align);
  }
  DrawElementFrame(dc, label, box.top);
}

int ReportDrawer::SelectReportFont(const ReportFont& font) {
  // The key leaves out ReportFont::size, since the font built below does not depend on it.
  if (font_ && fontKey_.style == font.style && fontKey_.face == font.face && fontKey_.height == font.height) return 1;
  FreeReportFont();
  platform::Font f;
  f.face = font.face;
  f.height = font.height;
  f.weight = (font.style & ReportFont::kBold) ? platform::Font::kBold : platform::Font::kNormal;
  f.italic = (font.style & ReportFont::kItalic) != 0;
  f.underline = (font.style & ReportFont::kUnderline) != 0;
  f.strikeOut = (font.style & ReportFont::kStrikeOut) != 0;
  font_ = std::move(f);
  fontKey_ = font;
  ++fontChanges_;
  return 1;
}

void ReportDrawer::FreeReportFont() { font_.reset(); }

void ReportDrawer::DrawElementFrame(platform::DeviceContext& dc, const ReportElement& box, int32_t top) {
  platform::ScopedPen pen(dc, platform::Pen{platform::PenStyle::kSolid, box.frameWidth, box.frameColour});
  const int32_t left = box.left;
  const int32_t right = box.left + box.width;
  const int32_t bottom = top + box.height;
  const struct {
    int flag;
    Point from;
    Point to;
  } sides[] = {{box.drawTop, {left, top}, {right, top}},
               {box.drawLeft, {left, top}, {left, bottom}},
               {box.drawRight, {right, top}, {right, bottom}},
               {box.drawBottom, {left, bottom}, {right, bottom}}};
  for (const auto& side : sides) {
    if (!side.flag) continue;
    dc.MoveTo(side.from);
    dc.LineTo(side.to);
  }
}

void ReportDrawer::DrawLineElement(platform::DeviceContext& dc, const ReportElement& shape,
                                   const ReportContext& context) {
  platform::ScopedPen pen(dc, platform::Pen{platform::PenStyle::kSolid, shape.penWidth, shape.penColour});
  const int32_t left = shape.left;
  const int32_t top = context.y + shape.top;
  // Halves are rounded down: a box with its top at 10 and a height of 9 gets its line at 14. A
  // rectangle matches neither branch and draws nothing.
  if (shape.shape == ReportElement::kHorizontalLine) {
    const int32_t middle = top + shape.height / 2;
    dc.MoveTo(Point{left, middle});
    dc.LineTo(Point{left + shape.width, middle});
  } else if (shape.shape == ReportElement::kVerticalLine) {
    const int32_t middle = left + shape.width / 2;
    dc.MoveTo(Point{middle, top});
    dc.LineTo(Point{middle, top + shape.height});
  }
}
