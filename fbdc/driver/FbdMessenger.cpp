/*
 * Turns the compiler's faults and notices into queued messages. A public method gathers its
 * arguments into a Message, mostly with a text that CodeText prints from the code's format, and
 * Push copies it into a message item together with the current sheet's number and name. Two orders
 * have to be kept apart: the format fixes the order of the printed arguments, while the subject
 * slots have an order of their own. Push hands the code back, so a caller can report a fault and
 * return it in one statement.
 */
#include "fbdc/driver/FbdMessenger.h"

#include <cstring>
#include <string>
#include <utility>

#include "fbdc/Compilation.h"
#include "fbdc/CompilerState.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"

namespace {

// Keeps null out of the formatting and out of std::string, which must not be built from it.
const char* Text(const char* text) { return text ? text : ""; }
const char* Reference(const char* text) { return text && *text ? text : kNotAssigned; }

template <class... A>
std::string CodeText(uint16_t code, const A&... args) {
  // The arguments must follow the order of the format's placeholders; a null format is taken as an
  // empty one.
  return platform::Format(Text(GetCommonErrorMessageFormatString(code)), args...);
}

// The methods below fill this by position in braces, so a member moved or inserted shifts their
// values. The tag and the fields are borrowed pointers, needed only until Push returns; the text
// is owned because it is printed on the spot.
struct Message {
  char kind = 'E';
  uint16_t code = 0;
  const char* tag = "";
  const char* fields[4] = {};
  int32_t x = 0;
  int32_t y = 0;
  std::string text;
};

uint16_t Push(const Message& m) {
  const CompilerState& state = GetCompilerState();
  CompilerMessageItem item;
  item.Clear();
  item.kind = m.kind;
  item.code = m.code;
  // strncpy writes no ending zero for a tag that fills the field, so the last byte is left as
  // Clear set it.
  std::strncpy(item.tag, Text(m.tag), sizeof item.tag - 1);
  item.sheetNumber = state.sheetNumber;
  item.sheetName = state.sheetName.c_str();
  kQC_String* subjects[] = {&item.subject1, &item.subject2, &item.subject3, &item.subject4};
  for (int i = 0; i < 4; ++i) {
    // A null field leaves its slot as cleared, which lets a method fill the fourth slot and skip
    // the third.
    if (m.fields[i]) *subjects[i] = m.fields[i];
  }
  item.x = m.x;
  item.y = m.y;
  item.text = m.text.c_str();
  CompilerMessagePushSheet(&item);
  return m.code;
}

}  // namespace

// The text is taken as it stands, not as a format, so a percent sign in it has no effect. The
// answer is 0.
uint16_t FbdMessenger::PushText(const char* text) { return Push({'M', 0, "", {}, 0, 0, Text(text)}); }

uint16_t FbdMessenger::PushError(uint16_t code, const char* tag) {
  return Push({'E', code, tag, {}, 0, 0, CodeText(code)});
}

uint16_t FbdMessenger::PushErrorAt(uint16_t code, const char* tag, const char* a, const char* b, int32_t x, int32_t y) {
  return Push({'E', code, tag, {a, Reference(b)}, x, y, CodeText(code, Text(a), Reference(b), x, y)});
}

uint16_t FbdMessenger::PushErrorAtRef(uint16_t code, const char* tag, const char* a, const char* b, int32_t x,
                                      int32_t y) {
  // The reference is printed first but stored second, as in PushErrorAt: a "U7" and b "AND" print
  // as "U7", "AND" and fill the slots as "AND", "U7".
  return Push({'E', code, tag, {b, Reference(a)}, x, y, CodeText(code, Reference(a), Text(b), x, y)});
}

uint16_t FbdMessenger::PushErrorAt1(uint16_t code, const char* tag, const char* a, int32_t x, int32_t y) {
  return Push({'E', code, tag, {a}, x, y, CodeText(code, Text(a), x, y)});
}

uint16_t FbdMessenger::PushWarning(uint16_t code, const char* tag, const char* a, const char* b) {
  return Push({'W', code, tag, {a, Reference(b)}, 0, 0, CodeText(code, Reference(b), Text(a))});
}

uint16_t FbdMessenger::PushWarningAt(uint16_t code, const char* tag, const char* a, const char* b, int32_t x,
                                     int32_t y) {
  return Push({'W', code, tag, {a, Reference(b)}, x, y, CodeText(code, Reference(b), Text(a), x, y)});
}

uint16_t FbdMessenger::PushWarningAt3(uint16_t code, const char* tag, const char* a, const char* b, const char* c,
                                      int32_t x, int32_t y) {
  // The first printed argument, a, goes to the third slot, so that the subject and its reference
  // keep the first two.
  return Push({'W', code, tag, {b, Reference(c), a}, x, y, CodeText(code, Text(a), Reference(c), Text(b), x, y)});
}

uint16_t FbdMessenger::PushErrorRecord(uint16_t code, const char* a, const char* b, const char* c) {
  // The reference is stored without the placeholder, so an empty one stays empty here.
  return Push({'E', code, "", {b, a, nullptr, c}, 0, 0, ""});
}

uint16_t FbdMessenger::PushComponentError(const char* className, const char* reference, const char* pin, int32_t x,
                                          int32_t y) {
  return Push({'E',
               codes::kFbdHangedPlug,
               kTagNet,
               {className, Reference(reference), nullptr, pin},
               x,
               y,
               CodeText(codes::kFbdHangedPlug, Text(className), x, y, Reference(reference), Text(pin))});
}

uint16_t FbdMessenger::PushNodeError(const char* a, const char* b, const char* c) {
  return Push(
      {'E', codes::kFbdTooManyPlugs, kTagNet, {}, 0, 0, CodeText(codes::kFbdTooManyPlugs, Text(a), Text(b), Text(c))});
}

uint16_t FbdMessenger::PushInternalError(uint16_t code, const char* /*file*/, int /*line*/) {
  return Push({'E', code, "", {}, 0, 0, CodeText(code)});
}

uint16_t FbdMessenger::PushFbdError(uint16_t code, const char* file, int line) {
  // Only the format of kFbdInternalAtLine takes the place, line before file: "compiler" and 120
  // are printed as 120, "compiler". For another code both are dropped.
  return Push({'E',
               code,
               kTagFbd,
               {},
               0,
               0,
               code == codes::kFbdInternalAtLine ? CodeText(code, line, Text(file)) : CodeText(code)});
}

uint16_t FbdMessenger::PushErrorSource(uint16_t code, const char* source) {
  return Push({'E', code, "", {}, 0, 0, CodeText(code, Text(source))});
}

// The common end of the PushSheetError templates. Their array carries one filler entry so that it
// is never empty, and the span passed here leaves it out.
uint16_t FbdMessenger::PushFormatted(uint16_t code, const char* tag, int32_t x, int32_t y,
                                     std::span<const platform::FormatArg> args) {
  std::string text;
  platform::AppendFormatArgs(text, Text(GetCommonErrorMessageFormatString(code)), args);
  return Push({'E', code, tag, {}, x, y, std::move(text)});
}

// The messenger belongs to the current compilation but holds no data; Push reads the sheet from
// the compiler state at the moment of the message.
FbdMessenger& GetMessenger() { return CurrentCompilation().messenger; }
