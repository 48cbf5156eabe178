/*
 * Formats a fault as one line of text, leaving out the record name when there is none.
 */
#include "commons/records/RecordFault.h"

#include "platform/Format.h"

std::string RecordFault::Message() const {
  if (!Failed()) return {};
  const std::string where = platform::Format("at offset 0x%X", static_cast<uint32_t>(offset));
  if (record.empty()) return where + ": " + expected;
  return record + " " + where + ": " + expected;
}
