// FbdMessenger: the compiler's messages to the user. Each method fills a cleared
// CompilerMessageItem (kind, code, tag, the sheet's number and name, the subject
// texts, the component's location or the source place) and queues it in the message
// centre, which prefixes the sheet. The text is the code's format from the message
// texts, printed with the method's arguments; an empty reference prints as
// "*Not Assigned*". Every method answers its code.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

inline constexpr const char* kTagNet = "NET";
inline constexpr const char* kTagFbd = "FBD";
inline constexpr const char* kNotAssigned = "*Not Assigned*";

class FbdMessenger {
 public:
  // A plain message (kind 'M', code 0).
  uint16_t PushText(const char* text);
  uint16_t PushError(uint16_t code, const char* tag);
  // Printed with a, b, x, y; b is the reference.
  uint16_t PushErrorAt(uint16_t code, const char* tag, const char* a, const char* b, int32_t x, int32_t y);
  // Printed with a, b, x, y; a is the reference.
  uint16_t PushErrorAtRef(uint16_t code, const char* tag, const char* a, const char* b, int32_t x, int32_t y);
  uint16_t PushErrorAt1(uint16_t code, const char* tag, const char* a, int32_t x, int32_t y);
  // Printed with b, a: the format names the reference b first.
  uint16_t PushWarning(uint16_t code, const char* tag, const char* a, const char* b);
  uint16_t PushWarningAt(uint16_t code, const char* tag, const char* a, const char* b, int32_t x, int32_t y);
  // Printed with a, c, b, x, y; c is the reference.
  uint16_t PushWarningAt3(uint16_t code, const char* tag, const char* a, const char* b, const char* c, int32_t x,
                          int32_t y);
  // An error without text: a is the reference, b the subject, c the fourth text.
  uint16_t PushErrorRecord(uint16_t code, const char* a, const char* b, const char* c);
  // 702: the component's class, location and reference and the hanging pin.
  uint16_t PushComponentError(const char* className, const char* reference, const char* pin, int32_t x, int32_t y);
  // 708, printed with a, b, c.
  uint16_t PushNodeError(const char* a, const char* b, const char* c);
  uint16_t PushInternalError(uint16_t code, const char* file, int line);
  // 2006 prints the line and the file.
  uint16_t PushFbdError(uint16_t code, const char* file, int line);
  // Printed with the source (for 2005 the trace file that could not be created).
  uint16_t PushErrorSource(uint16_t code, const char* source);
  // An error of the sheet (tag "NET") about the place (x, y), printed with `args`.
  template <class... A>
  uint16_t PushSheetError(uint16_t code, int32_t x, int32_t y, const A&... args) {
    const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
    return PushFormatted(code, kTagNet, x, y, {list, sizeof...(A)});
  }

 private:
  uint16_t PushFormatted(uint16_t code, const char* tag, int32_t x, int32_t y,
                         std::span<const platform::FormatArg> args);
};

FbdMessenger& GetMessenger();
