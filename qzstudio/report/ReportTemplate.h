// A report described by a text template: nested object blocks ("object", a name,
// ":" and a class, closed by "end") of report bands, labels, images and shapes,
// each with property lines of a name, "=" and a value. Load reads a template into a
// tree of report elements and keeps the page values it declares.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qzstudio/report/ReportElement.h"

class ReportTemplate {
 public:
  ReportTemplate() = default;
  ReportTemplate(const ReportTemplate&) = delete;
  ReportTemplate& operator=(const ReportTemplate&) = delete;

  // 1 when the whole file was read, 0 on the first fault or when the file cannot be
  // opened. Each top-level object becomes the root; the elements read before a fault
  // stay in the tree. An empty file loads without a root.
  int Load(const std::string& fileName);
  // The same over bytes in memory (the file's contents).
  int LoadText(std::string_view text);

  ReportElement* GetRoot() const { return root_.get(); }
  const std::string& GetFileName() const { return fileName_; }

  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  // "Page.Values" 2, 4, 5 and 0, times 100 and truncated; 0 when not given.
  int32_t pageValue2 = 0;
  int32_t pageValue4 = 0;
  int32_t pageValue5 = 0;
  int32_t pageValue0 = 0;
  int orientation = 0;  // 0 portrait, 1 landscape

 private:
  friend class ReportTemplateReader;

  std::unique_ptr<ReportElement> root_;
  std::string fileName_;
};
