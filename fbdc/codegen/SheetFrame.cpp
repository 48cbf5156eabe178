/*
 * Puts the frame around the lowered trees, either a program that loops over its own cycle or a
 * routine with an entry and an exit. The early steps work through the shared p-code buffer, whose
 * records are printed in one go; the instance and data steps come after that, since they write
 * straight to the output. External routines are declared late but land near the top, at an insert
 * position remembered when the sections were made.
 */
#include "fbdc/codegen/SheetFrame.h"

#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "fbdc/CompilerState.h"
#include "fbdc/codegen/ConstantEncoding.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2SheetPieces.h"

namespace {

constexpr const char* kForever = "__forever";
constexpr uint8_t kPropertiesSizeClass = 1;

// Runs a step that writes into the output file: 1, or 0 when the file refused a write.
template <class Step>
int Writing(Step step) {
  // Only a file error becomes 0; any other exception passes through to the caller.
  try {
    return step();
  } catch (const kQC_FileError&) {
    return 0;
  }
}

// What the data of one instance is made in; its room stays for the next instance. The
// type of the symbol of the instance before is kept with the symbol's name: instances of
// a symbol mostly come one after another.
struct InstanceRoom {
  std::vector<uint8_t> image;
  Thumb2InstanceRoom block;
  bool typeKnown = false;
  std::string typeName;
  const TypeEntry* type = nullptr;
};

const TypeEntry* InstanceType(const VarEntry& record, InstanceRoom& room) {
  const std::string& name = CompGetRecord(record.componentIndex).symbolName;
  // The flag is needed because typeName starts empty and would otherwise match an empty symbol
  // name before any lookup. A failed lookup is kept too, so a run of instances with the same
  // unknown symbol searches once and gets null each time.
  if (room.typeKnown && name == room.typeName) return room.type;
  room.type = GetVarSegments().FindType(name.c_str());
  room.typeName = name;
  room.typeKnown = true;
  return room.type;
}

void InstanceData(const VarEntry& record, InstanceRoom& room) {
  const TypeEntry* type = InstanceType(record, room);
  if (type == nullptr) {
    fbdc::RaiseError(fbdc::kListFull, 1, "vars", __LINE__);
    return;
  }
  // An instance gets a block only when its type is marked as a head and has data; the rest are
  // passed over without an error.
  if ((type->flags & TypeEntry::kHead) == 0 || !type->hasData) return;
  room.image.clear();
  const uint16_t count = EncodeInstanceConstants(room.image, record, kPropertiesSizeClass);
  Thumb2EmitInstanceData(room.block, record, room.image.data(), count);
}

}  // namespace

void GenFileHeader() { Thumb2EmitFileHeader(); }

void GenSections() {
  Thumb2EmitSections();
  Thumb2EmitGlobals();
  PcodeBuffer& out = GetPcodeBuffer();
  // Marks the end of the records made so far, so that GenExternalDeclarations can later insert
  // there, ahead of the code. Records added before this call stay above the declarations.
  out.SetInsertPosition(out.GetCount());
}

void GenExterns() { Thumb2EmitRuntimeExterns(); }

void GenMainEntry() {
  LowerLabel(GetCompilerState().mainLabel);
  LowerRoutineEntry(false);
}

void GenInitCall() { LowerInitCall(GetCompilerState().initLabel); }

void GenForeverLoop() {
  LowerLabel(kForever);
  LowerCyclePrologue();
}

void GenMainLoopEnd() {
  LowerCycleHousekeeping();
  // Jumps back to the label GenForeverLoop defined, so both must use the same constant.
  // Housekeeping comes before the branch so that it runs in every cycle.
  LowerBranch(kForever);
  LowerRoutineExit(false);
}

void GenSheetEnter() {
  GetPcodeBuffer().PrintBanner("\t%s Enter\n", Thumb2CommentPrefix());
  LowerLabel(GetCompilerState().mainLabel);
  LowerRoutineEntry(true);
}

void GenSheetLeave() {
  GetPcodeBuffer().PrintBanner("\t%s Leave\n", Thumb2CommentPrefix());
  // The argument matches the one GenSheetEnter gave the entry, as GenMainLoopEnd's false matches
  // GenMainEntry's.
  LowerRoutineExit(true);
}

bool GenExternalDeclarations() {
  PcodeBuffer& out = GetPcodeBuffer();
  ExternalList& externals = GetVarSegments().GetExternals();
  out.SetInsertMode(true);
  for (uint16_t i = 0; i < externals.GetCount(); ++i) {
    const ExternalEntry* entry = externals.GetItem(i);
    if (entry == nullptr) {
      fbdc::RaiseError(fbdc::kListFull, 1, "externals", __LINE__);
      // Insert mode belongs to the shared buffer, so it is switched off on this early return as
      // well, or later records would still go to the remembered position.
      out.SetInsertMode(false);
      return false;
    }
    LowerExternalLabel(MakeExternLabel(entry->name.c_str(), entry->member.c_str()));
  }
  out.SetInsertMode(false);
  return true;
}

int GenWriteAll() {
  return Writing([] { return GetPcodeBuffer().WriteAll(); });
}

int GenInstanceData() {
  return Writing([] {
    const std::vector<VarEntry>& instances = GetVarSegments().GetInstances();
    if (!instances.empty()) Thumb2EmitInstanceBanner();
    // One room serves the whole loop, so the image's storage and the last type found carry over
    // between instances.
    InstanceRoom room;
    for (const VarEntry& record : instances) InstanceData(record, room);
    return 1;
  });
}

int GenDataSections() {
  return Writing([] {
    // The high-water marks size the areas, so this must run after all the code that can raise
    // them.
    Thumb2EmitDataAreas(GetTempStackHighWater(), GetNetBreakHighWater());
    return 1;
  });
}
