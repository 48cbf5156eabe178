/*
 * Builds the component record of a block the compiler itself adds and appends it to the network.
 * AddCompilerBlock finds the kind's row in one constant table, takes the fixed parts from it and
 * the rest from the caller's shape. The first plug is the plug count before the append, so the
 * plugs of one block must be added before another block is appended.
 */
#include "fbdc/netlist/CompilerBlocks.h"

#include "fbdc/IecTypes.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "platform/Format.h"

namespace {

constexpr uint16_t kTypeWordBuiltIn = 16;

struct BlockRow {
  ComponentKind kind;
  const char* name;
  uint32_t code;  // the fixed intrinsic code; SUM, CAST and GND compute theirs
  uint16_t typeWord;
  uint32_t flags;
  bool typed;  // the state word holds the working type
};

constexpr BlockRow kBlocks[] = {
    {kKindSum, "SUM", 0, kTypeWordBuiltIn, kFlagSum, true},
    {kKindCast, "CAST", 0, kTypeWordBuiltIn, kFlagCast, false},
    {kKindRead, "READ", 0x30001, kTypeSource, kFlagRead, true},
    {kKindWrite, "WRITE", 0x20001, kTypeTerminator, kFlagWrite, true},
    {kKindPower, "PWR", 0x10001, kTypeSource, 0, false},
    {kKindZero, "ZERO", 0x10005, kTypeSource, 0, false},
    {kKindGround, "GND", 0, kTypeTerminator | kTypeGround, 0, false},
};

// A kind without a row, such as kKindLibrary, gets the first row, SUM, so the row order matters.
const BlockRow& RowOf(ComponentKind kind) {
  for (const BlockRow& row : kBlocks) {
    if (row.kind == kind) return row;
  }
  return kBlocks[0];
}

uint32_t IntrinsicCode(const BlockRow& row, const BlockShape& shape) {
  switch (row.kind) {
    case kKindSum: return Thumb2SumCode(shape.type);
    // Source and target fill one byte each: source 3 and target 7 give 0x40307.
    case kKindCast: return 0x40000 + uint32_t{shape.castSource} * 256 + shape.castTarget;
    case kKindGround: return Thumb2GetIntrinsicCode(row.name);
    default: return row.code;
  }
}

}  // namespace

std::string CompilerBlockName(ComponentKind kind, const BlockShape& shape) {
  if (kind != kKindSum) return RowOf(kind).name;
  return platform::Format("SUM_%d_%s", shape.sumInputs, Iec1131TypeName(shape.type));
}

uint16_t AddCompilerBlock(ComponentKind kind, const BlockShape& shape, uint16_t* index) {
  const BlockRow& row = RowOf(kind);
  const std::string name = CompilerBlockName(kind, shape);
  NetworkTables& t = GetNetwork();
  NetComponent pattern;
  pattern.symbolIndex = kRailSymbol;
  pattern.kind = kind;
  pattern.intrinsicCode = IntrinsicCode(row, shape);
  pattern.symbolType = row.typeWord;
  pattern.firstPlug = t.plugCount;
  pattern.x = shape.x;
  pattern.y = shape.y;
  pattern.castSource = shape.castSource;
  pattern.castTarget = shape.castTarget;
  pattern.netBreak = shape.netBreak;
  pattern.sumInputs = shape.sumInputs;
  pattern.identifier = CompilerBlockIdentifier(kind, t.componentCount);
  // Only a SUM asks the intrinsic table, by its full name with input count and type, and joins its
  // row's flag to the answer.
  const uint32_t flags = kind == kKindSum ? Thumb2GetIntrinsicFlags(name.c_str()) | row.flags : row.flags;
  std::string reference;
  NewComponentName(reference);
  // A row that is not typed passes 0, whatever type the shape holds.
  return NetAddComponent(name.c_str(), reference.c_str(), pattern, true, index, flags, row.typed ? shape.type : 0);
}
