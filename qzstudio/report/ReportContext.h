// The state of one band rendering of a report: where the rendering stands, the
// label field asked of the render and its answer. A printing render creates one per
// page and passes it through to its page operations.
#pragma once

#include <array>
#include <string>

class ReportTemplate;

struct ReportContext {
  ReportTemplate* report = nullptr;  // set by the creator
  int reserved = 0;
  int depth = 0;           // nesting level of the element being rendered (1 for the report)
  int rowCount = 0;        // detail rows rendered since the last group header
  std::string fieldName;   // the label whose value is asked for
  std::string fieldValue;  // the value the render answers
  std::array<int, 3> spare{};
  int y = 0;             // the heights of the bands drawn so far
  int detailActive = 0;  // 1 while the render delivers detail rows
};
