// What a printing render asks of the print engine it is attached to. The engine
// implements it; tests give a render a small one of their own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/DeviceContext.h"

class ReportTemplate;
struct PageLayoutInfo;

class PrintEngineLink {
 public:
  virtual ~PrintEngineLink() = default;

  // True once the sheets are collected and the printer is chosen; until then pages
  // show their empty slots only.
  virtual bool ArePagesReady() const = 0;
  // 1 normal, 2 small, 3 large, 4 very small.
  virtual int GetMagnifyMode() const = 0;
  virtual ReportTemplate* GetReportTemplate() = 0;
  // One page header line at `at` in a font `lineHeight` high.
  virtual void DrawHeaderText(platform::DeviceContext& dc, platform::Point at, std::string_view text,
                              int32_t lineHeight) = 0;
  // The tile figures of a laid-out page, for the preview bar.
  virtual void PostPageInfo(const PageLayoutInfo& layout) { (void)layout; }
};
