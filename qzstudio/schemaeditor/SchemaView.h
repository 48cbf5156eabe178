// The view of a sheet as the sheet model sees it: an optional observer that is null
// when the sheet has no view (the build's sheets, tests).
#pragma once

#include <cstdint>
#include <memory>

#include "commons/streams/SummaryInfo.h"
#include "platform/MappedDeviceContext.h"

class SchemaView {
 public:
  virtual ~SchemaView() = default;

  // Called after every time step of an editable sheet whose document is not in
  // debug mode.
  virtual void OnDocumentChanged() = 0;
  // Repaints the whole view without erasing.
  virtual void InvalidateDrawing() = 0;
  // Prepares a device context of this view for sheet units (the view's zoom; the
  // scroll position as origin when asked).
  virtual void PrepareDC(platform::MappedDeviceContext& dc, bool scrolling) = 0;
  // A device context of this view for measuring, not yet prepared; null when none.
  virtual std::unique_ptr<platform::MappedDeviceContext> CreateClientDC() = 0;
  // After a load that is not quiet: the view's spatial index starts over for a
  // sheet of this size.
  virtual void ResetSpatialIndex(int32_t width, int32_t height) {
    (void)width;
    (void)height;
  }
  // After a load that is not quiet: the page summary component shows the summary
  // record.
  virtual void UpdatePageSummary(const SummaryInfo& summary) { (void)summary; }
  // Asked by a load that is not quiet: true when the view measures the labels
  // itself once the load ends, so the load leaves them unmeasured.
  virtual bool MeasuresLabelsAfterLoad() const { return false; }
};
