// The print engine's report drawing: the page header lines, the report template it
// owns, the band renderer
// that draws the template on a surface band by band (asking the attached printing
// render for the data rows and for the text of named labels), the cached report
// font, and the frames and lines of report elements.
//
// The report is drawn as: title bands, page header bands, group header bands, one
// pass per detail row (the detail bands and the report's own labels and shapes),
// group footer bands and page footer bands. Images and summary bands are not drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/DeviceContext.h"
#include "qzstudio/report/ReportContext.h"
#include "qzstudio/report/ReportElement.h"
#include "qzstudio/report/ReportTemplate.h"
#include "qzstudio/schemaeditor/renderer/TextBlockDrawer.h"

class kQPrintingRender;

class ReportDrawer {
 public:
  ReportDrawer() = default;
  ReportDrawer(const ReportDrawer&) = delete;
  ReportDrawer& operator=(const ReportDrawer&) = delete;

  ReportTemplate& GetTemplate() { return template_; }
  // The render that answers detail rows and label fields; none is allowed.
  void SetRender(kQPrintingRender* render) { render_ = render; }

  // One page header line, 4 units right of and below `at`: black on white in
  // "Verdana" `lineHeight` high, without a frame. Texts of any length are drawn whole.
  void DrawHeaderText(platform::DeviceContext& dc, platform::Point at, std::string_view text, int32_t lineHeight);

  // Draws the template from y 0 (`mode` 0 preview, 1 printer, passed to the render);
  // 1. The context is reset first, its report pointer kept; the report font is
  // released at the end.
  int RenderReport(platform::DeviceContext& dc, ReportContext& context, int mode);

  // Makes the font of the description the cached report font, kept when face, style
  // bits and height are those of the cached one; 1.
  int SelectReportFont(const ReportFont& font);
  // The cached font, none after FreeReportFont.
  const platform::Font* GetReportFont() const { return font_ ? &*font_ : nullptr; }
  void FreeReportFont();
  // The number of report fonts made so far.
  int GetFontChanges() const { return fontChanges_; }

  // The sides of the element's box whose flags are set (top, left, right, bottom),
  // from `top` to top + height, in a solid pen of the frame's width and colour.
  static void DrawElementFrame(platform::DeviceContext& dc, const ReportElement& box, int32_t top);
  // A shape's line through the middle of its box (placed at the context's y plus its
  // top): horizontal for a horizontal line, vertical for a vertical one.
  static void DrawLineElement(platform::DeviceContext& dc, const ReportElement& shape, const ReportContext& context);

 private:
  int RenderElement(platform::DeviceContext& dc, ReportElement* element, ReportContext& context, int mode);
  void RenderBand(platform::DeviceContext& dc, ReportElement& band, ReportContext& context, int mode);
  void DrawLabel(platform::DeviceContext& dc, ReportElement& label, int32_t ybase, ReportContext& context, int mode);

  TextBlockDrawer textDrawer_;
  ReportTemplate template_;
  kQPrintingRender* render_ = nullptr;
  ReportFont fontKey_;
  std::optional<platform::Font> font_;
  int fontChanges_ = 0;
};
