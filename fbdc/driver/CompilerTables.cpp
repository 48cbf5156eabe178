#include "fbdc/driver/CompilerTables.h"

#include <algorithm>
#include <cstring>

#include "fbdc/Compilation.h"
#include "fbdc/CompilerState.h"
#include "fbdc/codegen/CodeGenReport.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/NetworkTables.h"
#include "fbdc/targets/Thumb2Printer.h"
#include "qzlang/MessageCodes.h"
#include "xchgqueue/xchgqueue.h"

namespace {

constexpr uint8_t kThumb2Text = 2;

ProgressObserver& Observer() {
  static ProgressObserver observer = nullptr;
  return observer;
}

// A temporary value is stored from the accumulator into its slot of the operand
// stack; released values give back their stack bytes.
void WireTempStack() {
  SetTempStackEmitters(
      [](uint16_t type, uint16_t offset, uint8_t) { LowerStackStore(kThumb2Accumulator, type, offset); },
      [](uint16_t bytes) { LowerStackRelease(bytes); });
}

}  // namespace

ProgressObserver SetProgressObserver(ProgressObserver observer) {
  const ProgressObserver previous = Observer();
  Observer() = observer;
  return previous;
}

// The compilation's record is posted as one made afresh would be: zero but for the
// tree numbers and the text. The text's bytes alone are copied, not a padding of zeros;
// what a longer text before left behind them is cleared.
void PostProgress(const char* status, uint16_t tree, uint16_t trees) {
  tagCOMPILINGPROGRESSION& record = CurrentCompilation().progress;
  record.currentTree = tree;
  record.treeCount = trees;
  char* const text = record.statusText;
  const std::size_t before = std::strlen(text);
  const std::size_t length = std::min(std::strlen(status), sizeof record.statusText - 1);
  std::memcpy(text, status, length);
  if (before > length) std::memset(text + length, 0, before - length);
  DLL_Exchange_SetCompilingProgression(&record);
  if (Observer()) Observer()(record);
}

uint16_t InitCompilerTables() {
  StartCompilation();
  GetCompilerState().outputLanguage = kThumb2Text;
  if (const uint16_t status = AllocateNetwork()) return status;
  PcodeBuffer& out = GetPcodeBuffer();
  out.Reset();
  out.SetPrinter(Thumb2PrintRecord, Thumb2PrintPass);
  Thumb2Init();
  WireTempStack();
  VarSegments& registry = GetVarSegments();
  registry.SetLibrary(GetCompilerState().boundLibrary);
  if (!registry.Create()) fbdc::RaiseError(codes::kFbdImpossibleState, 1, "fbdc", __LINE__);
  PostProgress("Compiler start", 0, 0);
  return 0;
}

// The instance registry is left as it is: the next set-up empties it (VarSegments::Create)
// and a process that compiles once frees nothing record by record.
void ReleaseCompilerTables() {
  ReleaseNetwork();
  GetPcodeBuffer().Reset();
  PostProgress("Compiling complete ... ", 0, 0);
}
