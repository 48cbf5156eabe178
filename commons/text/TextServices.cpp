/*
 * C-linkage wrappers for string and heap calls, where Safe makes a null text count as an empty
 * one.
 */
#include "commons/text/TextServices.h"

#include <cstdlib>
#include <cstring>

namespace {
const char* Safe(const char* text) { return text ? text : ""; }
}  // namespace

extern "C" {

std::size_t StrLength(const char* text) { return std::strlen(Safe(text)); }

// The caller provides room for the source and its terminator.
char* StrCopy(char* target, const char* source) {
  if (!target) return nullptr;
  return std::strcpy(target, Safe(source));
}

int StrCompare(const char* a, const char* b) { return std::strcmp(Safe(a), Safe(b)); }

void* MemAlloc(std::size_t size) { return std::malloc(size); }

char* TextToAnsi(char* text) { return text; }

char* AnsiToText(char* text) { return text; }

}  // extern "C"
