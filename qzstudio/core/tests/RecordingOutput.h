// An output pane that records what each channel receives.
#pragma once

#include <string>
#include <vector>

#include "qzstudio/core/OutputChannels.h"

struct RecordedLine {
  int channel;
  char kind;
  std::string text;
  bool operator==(const RecordedLine&) const = default;
};

class RecordingOutput : public OutputReceiver {
 public:
  RecordingOutput() { SetOutputWnd(this); }
  ~RecordingOutput() override { SetOutputWnd(nullptr); }

  void AddMessage(char kind, const char* text) override { lines.push_back({1, kind, text}); }
  void AddTraceLine(char kind, const char* text) override { lines.push_back({2, kind, text}); }
  void AddAuxLine(char kind, const char* text) override { lines.push_back({3, kind, text}); }

  // The texts of channel 1 run together.
  std::string BuildPage() const;

  std::vector<RecordedLine> lines;
};
