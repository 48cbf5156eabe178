/*
 * Prepares the shared compiler tables before a compilation and empties them after it. The library
 * pointer has to be in the compiler state before InitCompilerTables runs, because the variable
 * segments take it from there. Both ends post a progress record, which goes to the exchange queue
 * first and then to the observer, if one is set.
 */
#include "fbdc/CompilerTables.h"

#include <cstring>

#include "fbdc/CodeGenReport.h"
#include "fbdc/CompilerState.h"
#include "fbdc/NetworkTables.h"
#include "fbdc/PcodeBuffer.h"
#include "fbdc/RaiseError.h"
#include "fbdc/TempStack.h"
#include "fbdc/VarSegments.h"
#include "fbdc/targets/Thumb2Printer.h"
#include "xchgqueue/xchgqueue.h"

namespace {

constexpr uint8_t kThumb2Text = 2;

ProgressObserver& Observer() {
  static ProgressObserver observer = nullptr;
  return observer;
}

}  // namespace

ProgressObserver SetProgressObserver(ProgressObserver observer) {
  const ProgressObserver previous = Observer();
  Observer() = observer;
  return previous;
}

void PostProgress(const char* status, uint16_t tree, uint16_t trees) {
  tagCOMPILINGPROGRESSION record{};
  record.currentTree = tree;
  record.treeCount = trees;
  // The record starts zeroed and its last byte is not copied to, so a long status is cut and still
  // ends in NUL.
  std::strncpy(record.statusText, status, sizeof record.statusText - 1);
  DLL_Exchange_SetCompilingProgression(&record);
  if (Observer()) Observer()(record);
}

uint16_t InitCompilerTables() {
  GetCompilerState().outputLanguage = kThumb2Text;
  // A failure returns before the p-code buffer, the report and the segments are touched, so these
  // keep their former contents.
  if (const uint16_t status = AllocateNetwork()) return status;
  PcodeBuffer& out = GetPcodeBuffer();
  out.Reset();
  out.SetPrinter(Thumb2PrintRecord);
  Thumb2Init();
  GetCodeGenReport().Clear();
  ResetTempStack();
  VarSegments& registry = GetVarSegments();
  registry.Clear();
  registry.SetLibrary(GetCompilerState().boundLibrary);
  if (!registry.Create()) fbdc::RaiseError(fbdc::kImpossibleState, 1, "fbdc", __LINE__);
  PostProgress("Compiler start", 0, 0);
  return 0;
}

void ReleaseCompilerTables() {
  ReleaseNetwork();
  GetPcodeBuffer().Reset();
  GetVarSegments().Clear();
  PostProgress("Compiling complete ... ", 0, 0);
}
