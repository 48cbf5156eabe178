/*
 * Copies the texts that a progress record's flag bits select, so one record can change a single
 * label.
 */
#include "qzstudio/dialogs/CompilingTexts.h"

#include <cstring>

namespace {

// A field's text up to its terminator or its end.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at the array's size, so a text that fills its field without a terminator is not
  // read past the end.
  return std::string(field, strnlen(field, N));
}

}  // namespace

void CompilingTexts::Apply(const tagCOMPILINGPROGRESSION& record) {
  const uint32_t flags = record.flags;
  if (flags & PROGRESSION_SHOW_CAPTION) caption = FieldText(record.captionText);
  if (flags & PROGRESSION_SHOW_STATUS) status = FieldText(record.statusText);
  if (flags & PROGRESSION_SHOW_BUTTON) button = FieldText(record.buttonText);
  if (flags & PROGRESSION_SHOW_GROUP) group = FieldText(record.groupText);
  if (flags & PROGRESSION_SHOW_LINE) heading = FieldText(record.lineText);
}
