/*
 * Forms the library's exported C-style surface: thin calls that store settings in the compiler
 * state or pass the work on to the driver and the table writers. The library pointer and the
 * target language are only stored here, so they must be set before the compilation that is to use
 * them. The compile, I/O table and watch table calls catch every exception and answer with a
 * status instead.
 */
#include <cstring>
#include <new>

#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LabelNames.h"
#include "fbdc/driver/CompilerEntry.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/MainFileEntry.h"
#include "fbdc/fbdc.h"
#include "fbdc/targets/IOConfigTable.h"
#include "fbdc/targets/WatchTable.h"
#include "qzcommon/qzcommon.h"
#include "qzlang/MessageCodes.h"

namespace {

// The library's internal errors (its own and those of the foundation it carries) go
// to the shared internal-error report of qzcommon.
const bool kForwardInternalErrors = [] {
  // Runs while the library's statics are built, so the handler stands before an exported call is
  // made in the usual way; the constant exists only to carry this initialiser.
  SetRaiseErrorHandler([](const RaiseErrorReport& report) {
    __qzc_RaiseError(static_cast<unsigned short>(report.code), 1, 0, report.source,
                     static_cast<unsigned int>(report.line));
  });
  return true;
}();

}  // namespace

unsigned short FBDC_CompilerEntryPoint(const char* commandLine) {
  try {
    return CompilerEntryPoint(commandLine);
  } catch (const kQC_FileError&) {
    // The two specific handlers must stay ahead of the catch-all, or a file error and a lack of
    // memory would both be reported as an internal error.
    return codes::kFbdCannotWriteOutput;
  } catch (const std::bad_alloc&) {
    return codes::kFbdNoMemory;
  } catch (...) {
    return codes::kFbdInternalAtLine;
  }
}

void FBDC_SetLibraryPointerV200(LibraryV200* library) { GetCompilerState().boundLibrary = library; }

void FBDC_SetLibraryPointer(Library* library) { GetCompilerState().legacyLibrary = library; }

void FBDC_SetDatastructTargetLanguage(unsigned char language) {
  GetCompilerState().datastructTargetLanguage = language;
}

unsigned short FBDC_NormalizeAndDecorateLabelName(char* out, const char* name, unsigned short number,
                                                  unsigned char kind) {
  // A null buffer also answers 1, so the result does not tell whether a label was written.
  if (out == nullptr) return 1;
  const std::string label = DecorateLabelName(name, number, kind);
  // The copy includes the terminating zero. DecorateLabelName answers at most 63 characters, so
  // the caller's buffer needs 64 bytes.
  std::memcpy(out, label.c_str(), label.size() + 1);
  return 1;
}

void FBDC_CopyWitConstList(kQT_ClassPtrList<WitConstEntry>*) {}

unsigned short FBDC_Init(const char*) { return 0; }

unsigned short FBDC_CreateMultisheetMainFile(const char* commandLine) { return CreateMultisheetMainFile(commandLine); }

unsigned char FBDC_CreateIOConfigTable(const char* fileName, int indentation, PinPropertiesList* pins) {
  try {
    return CreateIOConfigTable(fileName, indentation, pins);
  } catch (...) {
    return 0;
  }
}

unsigned short FBDC_GenerateWatchTables_Begin(kQT_ClassPtrList<WitConstEntry>*) { return 0; }

// Here 1 means written and 0 means an exception, whereas the Begin and End calls answer 0 in every
// case.
unsigned short FBDC_GenerateWatchTables(kQC_Stream& stream, kQT_ClassPtrList<WitConstEntry>* list) {
  try {
    WriteWatchTable(stream, list);
    return 1;
  } catch (...) {
    return 0;
  }
}

unsigned short FBDC_GenerateWatchTables_End(kQC_Stream&, kQT_ClassPtrList<WitConstEntry>*) { return 0; }
