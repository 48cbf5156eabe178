/*
 * Exposes the common context as C functions that forward to the one CommonContext from Instance,
 * so what a setter stores is what a later composing call reads. Order matters: set the names and
 * coordinates, compose, then read the text with __qzc_GetLastMessage before another composing call
 * replaces it.
 */
#include "qzcommon/qzcommon.h"

#include <cstdarg>

#include "qzcommon/CommonContext.h"

namespace {

CommonContext& Context() { return CommonContext::Instance(); }

}  // namespace

extern "C" {

void __qzc_Init() { Context().SetMessageBox(0); }

void __qzc_SetRaiseErrorMessageBox(int on) { Context().SetMessageBox(on); }

// The code plays no part in the report and is handed back unchanged, so a caller can raise and
// return in one statement.
unsigned short __qzc_RaiseError(unsigned short code, unsigned char, unsigned char, const char* file,
                                unsigned int line) {
  Context().RaiseError(file, line);
  return code;
}

void __qzc_SetCommonFileName(const char* text) { Context().SetText(CommonContext::Text::FileName, text); }

void __qzc_SetCommonSheetName(const char* text) { Context().SetText(CommonContext::Text::SheetName, text); }

void __qzc_SetCommonCompName(const char* text) { Context().SetText(CommonContext::Text::CompName, text); }

void __qzc_SetCommonReference(const char* text) { Context().SetText(CommonContext::Text::Reference, text); }

void __qzc_SetCommonPinName(const char* text) { Context().SetText(CommonContext::Text::PinName, text); }

const char* __qzc_GetCommonCompName() { return Context().CompName(); }

void __qzc_SetCommonCoord(const QZSheetCoords* coords) {
  // Only x and y are taken, so the caller need not refresh the pair's own text first; null keeps
  // the stored pair.
  if (coords) Context().SetCoord(coords->x, coords->y);
}

void __qzc_SetLineAndPos(int line, int pos) { Context().SetLineAndPos(line, pos); }

// The exported signatures put a 16-bit code before the variable arguments, which the
// C++ standard leaves va_start undefined for; GCC and clang both take it as any other
// last parameter (their va_start counts the parameters, it does not size them).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
unsigned short __qzc_WarningPush(uint32_t flags, unsigned short code, ...) {
  va_list args;
  va_start(args, code);
  // Only bit 0 counts: flags of 3 ask for the header, flags of 2 do not.
  Context().ComposeWarning((flags & QZC_FLAG_HEADER) != 0, code, args);
  va_end(args);
  return code;
}

unsigned short __qzc_ErrorPush_LinePos(uint32_t flags, int line, int pos, const char* tag, unsigned short code, ...) {
  va_list args;
  va_start(args, code);
  // The header's line and pos are this call's arguments, not the values kept by
  // __qzc_SetLineAndPos.
  Context().ComposeError((flags & QZC_FLAG_HEADER) != 0, line, pos, tag, code, args);
  va_end(args);
  return code;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

const char* __qzc_GetLastMessage() { return Context().LastMessage(); }
}
