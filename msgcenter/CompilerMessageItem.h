// CompilerMessageItem: one compiler message as the IDE and the compilers fill it and
// the message centre queues it.
//
// The record crosses library boundaries by address, so every deliverable compiles
// this one declaration; the fields keep their fixed order. Senders use the subject
// texts as working fields to build their message text; the queue does not carry
// them. The reserved fields are cleared and copied and have no other use.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "commons/text/kQC_String.h"

class CompilerMessageItem {
 public:
  CompilerMessageItem() = default;
  CompilerMessageItem(const CompilerMessageItem&) = default;
  CompilerMessageItem& operator=(const CompilerMessageItem&) = default;
  ~CompilerMessageItem() = default;

  // Every field back to its empty value: numbers 0, texts absent.
  void Clear() {
    reserved0 = 0;
    reserved1 = 0;
    for (kQC_String* s :
         {&subject1, &subject2, &subject3, &subject4, &reserved2, &reserved3, &text, &sheetName, &reserved4}) {
      s->Free();
    }
    kind = 0;
    std::memset(tag, 0, sizeof tag);
    code = 0;
    sheetNumber = 0;
    x = 0;
    y = 0;
    reserved5 = 0;
  }

  uint8_t reserved0 = 0;
  uint16_t reserved1 = 0;
  kQC_String subject1;  // the component name, as the diagram compiler uses it
  kQC_String subject2;  // the component reference
  kQC_String subject3;
  kQC_String subject4;
  kQC_String reserved2;
  kQC_String reserved3;
  kQC_String text;   // the message text
  char kind = 0;     // 'B', 'M' plain, 'E' error, 'W' warning
  char tag[4] = {};  // source tag ("NET", "FBD", ...), zero-terminated
  uint16_t code = 0;
  uint16_t sheetNumber = 0;
  kQC_String sheetName;
  int32_t x = 0;  // sheet coordinates of the component the message concerns
  int32_t y = 0;
  kQC_String reserved4;
  uint16_t reserved5 = 0;
};

static_assert(std::is_standard_layout_v<CompilerMessageItem>);
