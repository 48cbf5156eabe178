/*
 * Turns the IDE's own messages into CompilerMessageItem records and pushes them to the message
 * centre. The public functions differ in kind letter, tag and code and go through Push, except the
 * sheet error, which adds a location and uses the push for sheets. The configuration errors first
 * build their text from the format string of their code.
 */
#include "qzstudio/core/CompilerMessages.h"

#include <cstring>
#include <string>

#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"

namespace {

CompilerMessageItem Item(char kind, const char* text, const char* tag, uint16_t code) {
  CompilerMessageItem item;
  item.Clear();
  item.kind = kind;
  item.text = text != nullptr ? text : "";
  // Copies at most size - 1 characters, so a longer tag is cut. The closing zero then has to come
  // from Clear, as strncpy adds none in that case.
  if (tag != nullptr) std::strncpy(item.tag, tag, sizeof item.tag - 1);
  item.code = code;
  return item;
}

unsigned char Push(char kind, const char* text, const char* tag, uint16_t code) {
  const CompilerMessageItem item = Item(kind, text, tag, code);
  return CompilerMessagePush(&item);
}

template <class... A>
unsigned char PushConfigError(uint16_t code, const A&... names) {
  // The code selects the format string, so the names must match its placeholders in number, type
  // and order.
  const std::string text = platform::Format(GetCommonErrorMessageFormatString(code), names...);
  return Push('E', text.c_str(), "CNF", code);
}

}  // namespace

unsigned char CompilerMessagePushInfo(const char* text) { return Push('M', text, nullptr, 0); }

unsigned char CompilerMessagePushError(const char* text, const char* tag, uint16_t code) {
  return Push('E', text, tag, code);
}

unsigned char CompilerMessagePushWarning(const char* text, const char* tag, uint16_t code) {
  return Push('W', text, tag, code);
}

unsigned char CompilerMessagePushSheetError(const char* text, const char* tag, uint16_t code, uint16_t sheet,
                                            const char* sheetName, int32_t x, int32_t y) {
  // The item starts as an ordinary error; the sheet and position are set before the push, which
  // takes the finished item.
  CompilerMessageItem item = Item('E', text, tag, code);
  item.sheetNumber = sheet;
  item.sheetName = sheetName != nullptr ? sheetName : "";
  item.x = x;
  item.y = y;
  return CompilerMessagePushSheet(&item);
}

unsigned char ConfigErrorCannotMapVariable(const char* variableName, const char* tableName) {
  return PushConfigError(codes::kConfigCannotMap, variableName, tableName);
}

unsigned char ConfigErrorUndefinedVariable(const char* variableName) {
  return PushConfigError(codes::kConfigUndefinedName, variableName);
}
