// The common context of qzcommon: the process-wide values that callers set before
// they run work that may warn (file, sheet, component, reference, pin, sheet
// coordinates, line and position), the message-box switch of internal-error
// raising, and the composition of warning and error texts from them.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>

#include "commons/text/kQC_String.h"
#include "qzcommon/QZSheetCoords.h"

class CommonContext {
 public:
  enum class Text { FileName, SheetName, CompName, Reference, PinName };

  static CommonContext& Instance();

  void SetText(Text which, const char* text);
  // The component name, or the empty text; never null. Valid until it is set again.
  const char* CompName();
  void SetCoord(uint16_t x, uint16_t y);
  void SetLineAndPos(int32_t line, int32_t pos);

  void SetMessageBox(int32_t on);
  // Shows the internal-error box when the switch is 1.
  void RaiseError(const char* file, uint32_t line);

  // Composes a warning: with `header`, the warning header from the context, then
  // the text of `code` expanded with `args`.
  void ComposeWarning(bool header, uint16_t code, va_list args);
  // Composes an error: with `header`, the error header (tag and code, file, line
  // and position), then the text of `code` expanded with `args`.
  void ComposeError(bool header, int32_t line, int32_t pos, const char* tag, uint16_t code, va_list args);
  // The last composed text.
  const char* LastMessage();

 private:
  CommonContext() = default;
  kQC_String& Field(Text which);
  void Compose(const std::string& header, uint16_t code, va_list args);

  std::mutex mutex_;
  kQC_String file_name_;
  kQC_String sheet_name_;
  kQC_String comp_name_;
  kQC_String reference_;
  kQC_String pin_name_;
  QZSheetCoords coords_;
  int32_t line_ = 0;
  int32_t pos_ = 0;
  int32_t message_box_ = 0;
  kQC_String message_;
};
