/*
 * Picks lines by channel, keeping their order and adding no separators.
 */
#include "RecordingOutput.h"

std::string RecordingOutput::BuildPage() const {
  std::string page;
  for (const RecordedLine& line : lines) {
    if (line.channel == 1) page += line.text;
  }
  return page;
}
