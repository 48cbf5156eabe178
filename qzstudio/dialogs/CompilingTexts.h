// The texts of the compiling window and how a progress record changes them: each
// flag bit of the record copies one of its texts; a text whose bit is clear keeps
// what it showed.
#pragma once

#include <string>

#include "xchgqueue/CompilingProgression.h"

struct CompilingTexts {
  std::string caption;
  std::string status;   // the three-line status label
  std::string button;   // the one button
  std::string group;    // the group box around the status
  std::string heading;  // the label above the status

  // Applies the record in the order caption, status, button, group, heading.
  void Apply(const tagCOMPILINGPROGRESSION& record);
  bool operator==(const CompilingTexts&) const = default;
};
