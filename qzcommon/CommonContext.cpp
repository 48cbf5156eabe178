#include "qzcommon/CommonContext.h"

#include <algorithm>

#include "commons/text/FormatToString.h"
#include "platform/MessageBox.h"
#include "qzcommon/MessageFormatter.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"

namespace {

// A header never carries a conversion into the text that follows it.
std::string Defused(const char* header) {
  std::string out(header);
  std::replace(out.begin(), out.end(), '%', '_');
  return out;
}

}  // namespace

CommonContext& CommonContext::Instance() {
  static CommonContext context;
  return context;
}

kQC_String& CommonContext::Field(Text which) {
  switch (which) {
    case Text::FileName: return file_name_;
    case Text::SheetName: return sheet_name_;
    case Text::CompName: return comp_name_;
    case Text::Reference: return reference_;
    case Text::PinName: break;
  }
  return pin_name_;
}

void CommonContext::SetText(Text which, const char* text) {
  std::lock_guard lock(mutex_);
  Field(which).Copy(text);
}

const char* CommonContext::CompName() {
  std::lock_guard lock(mutex_);
  return comp_name_.GetSafeString();
}

void CommonContext::SetCoord(uint16_t x, uint16_t y) {
  std::lock_guard lock(mutex_);
  coords_.Set(x, y);
}

void CommonContext::SetLineAndPos(int32_t line, int32_t pos) {
  std::lock_guard lock(mutex_);
  line_ = line;
  pos_ = pos;
}

void CommonContext::SetMessageBox(int32_t on) {
  std::lock_guard lock(mutex_);
  message_box_ = on;
}

void CommonContext::RaiseError(const char* file, uint32_t line) {
  {
    std::lock_guard lock(mutex_);
    if (message_box_ != 1) return;
  }
  platform::ShowMessage("__qzc_RaiseError", platform::Format("RaiseError: File %s, Line %d", file ? file : "", line));
}

void CommonContext::ComposeWarning(bool header, uint16_t code, va_list args) {
  std::lock_guard lock(mutex_);
  if (!header) return Compose(std::string(), code, args);
  StringFormatter formatter;
  kQC_String text;
  FormatToString(formatter, text, GetMessageByCode(codes::kWarningHeader), file_name_.GetSafeString(),
                 sheet_name_.GetSafeString(), coords_.GetText(), comp_name_.GetSafeString(),
                 reference_.GetSafeString());
  Compose(Defused(text.GetSafeString()), code, args);
}

void CommonContext::ComposeError(bool header, int32_t line, int32_t pos, const char* tag, uint16_t code, va_list args) {
  std::lock_guard lock(mutex_);
  if (!header) return Compose(std::string(), code, args);
  StringFormatter formatter;
  kQC_String source, text;
  FormatToString(formatter, source, "%s%04d", tag ? tag : "", code);
  FormatToString(formatter, text, GetMessageByCode(codes::kErrorHeader), source.GetSafeString(),
                 file_name_.GetSafeString(), line, pos);
  Compose(Defused(text.GetSafeString()), code, args);
}

void CommonContext::Compose(const std::string& header, uint16_t code, va_list args) {
  message_ = (header + ExpandMessage(GetMessageByCode(code), args)).c_str();
}

const char* CommonContext::LastMessage() {
  std::lock_guard lock(mutex_);
  return message_.GetSafeString();
}
