// The modal "Summary Properties" dialog: the texts of a sheet's summary block and
// its creation and last revision dates, edited on a copy of the 416-byte summary
// record, which the opener puts in before the run and takes back after OK. Bytes the
// dialog does not show pass through, and so do the texts left as they were shown.
#pragma once

#include <string>
#include <vector>

#include "commons/streams/SummaryInfo.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class DSummary : public kQC_DialogBase {
 public:
  enum : int { kIdCreated = 317, kIdRevised = 683 };

  explicit DSummary(QWidget* parent);

  int OnInitDialog() override;
  void OnOK();

  void SetSummary(const SummaryInfo& summary) { summary_ = summary; }
  void GetSummary(SummaryInfo& summary) const { summary = summary_; }

 private:
  SummaryInfo summary_{};
  std::vector<std::string> shown_;  // the edits' texts as initialised
};
