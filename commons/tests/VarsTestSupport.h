// Helpers of the variables and watch tests: a recorder of internal-error reports.
#pragma once

#include <vector>

#include "commons/streams/RaiseError.h"

namespace varstest {

// Records the codes of the reports raised while it lives; nothing is shown.
class RaisedErrors {
 public:
  RaisedErrors() {
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& report) { codes_.push_back(report.code); });
  }
  ~RaisedErrors() { SetRaiseErrorHandler(previous_); }
  RaisedErrors(const RaisedErrors&) = delete;
  RaisedErrors& operator=(const RaisedErrors&) = delete;

  const std::vector<int>& codes() const { return codes_; }
  int Count(int code) const {
    int n = 0;
    for (int c : codes_) n += c == code ? 1 : 0;
    return n;
  }

 private:
  RaiseErrorHandler previous_;
  std::vector<int> codes_;
};

}  // namespace varstest
