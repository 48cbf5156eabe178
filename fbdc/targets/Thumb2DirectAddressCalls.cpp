#include "fbdc/targets/Thumb2DirectAddressCalls.h"

#include <string>
#include <string_view>

#include "commons/text/typ1131.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {

constexpr uint8_t kCallSize = 8;

// Four bytes of a name as one word, the first the lowest.
constexpr uint32_t Quad(const char* bytes) {
  const auto byte = [bytes](int at) { return uint32_t{static_cast<unsigned char>(bytes[at])}; };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// A name of 4 to 8 bytes as its first and its last four (which overlap in a shorter
// one): with its length, the whole name. 0 for a name of another length.
constexpr uint64_t NameKey(std::string_view name) {
  if (name.size() < 4 || name.size() > 8) return 0;
  return Quad(name.data()) | uint64_t{Quad(name.data() + name.size() - 4)} << 32;
}

// Names as views of their literals, so that they are copied with their lengths known; a
// routine's view also keeps its literal's address (see AddRoutine). A block is found by
// its name's key and length.
struct BlockRoutine {
  constexpr BlockRoutine(std::string_view blockName, std::string_view routineName)
      : block(blockName), routine(routineName), key(NameKey(blockName)) {}
  std::string_view block;
  std::string_view routine;  // empty: an edge, refused
  uint64_t key;
};

constexpr BlockRoutine kContacts[] = {{"INPUT", "input_no"},    {"EINPUT", "input_no"}, {"NCINPUT", "input_nc"},
                                      {"ENCINPUT", "input_nc"}, {"INPUT_P", {}},        {"INP_P", {}},
                                      {"INPUT_N", {}},          {"INP_N", {}}};
constexpr BlockRoutine kCoils[] = {
    {"RELAY", "relay"},       {"OUTPUT", "output"},     {"EOUTPUT", "output"}, {"OUTPUT_I", "output_i"},
    {"OUTPUT_S", "output_s"}, {"OUTPUT_R", "output_r"}, {"OUT_P", {}},         {"OUT_N", {}}};

template <std::size_t N>
constexpr bool EveryNameKeyed(const BlockRoutine (&table)[N]) {
  for (const BlockRoutine& row : table) {
    if (row.key == 0) return false;
  }
  return true;
}
static_assert(EveryNameKeyed(kContacts) && EveryNameKeyed(kCoils), "a block name of 4 to 8 bytes");

// The row of the block name.
template <std::size_t N>
const BlockRoutine* Find(const BlockRoutine (&table)[N], std::string_view block) {
  const uint64_t key = NameKey(block);
  if (key == 0) return nullptr;
  for (const BlockRoutine& row : table) {
    if (row.key == key && row.block.size() == block.size()) return &row;
  }
  return nullptr;
}

// The runtime-call record of the routine (a view of a string literal) with its in-line
// operand (an empty record for no routine). In line: a contact's or a coil's call then
// takes one frame, its caller's.
[[gnu::always_inline]] inline uint8_t EmitCall(std::string_view routine, const DirectAddress& address) {
  PcodeBuffer& out = GetPcodeBuffer();
  PcodeRecord& record = out.NewRecord(routine.empty() ? kPcodeCode : kPcodeRuntimeCall);
  record.flags = PcodeRecord::kCallsRoutine;
  if (!routine.empty()) {
    record.name.append(routine);  // the record is cleared: its name is empty
    record.auxValue = Thumb2ResourceOperand(address);
  }
  out.PlaceBuilt(kCallSize);
  if (!routine.empty()) GetVarSegments().GetExternals().AddRoutine(routine.data());
  return kCallSize;
}

uint8_t RefuseEdge(uint16_t component, const char* block, const DirectAddress& address) {
  kQC_String text;
  Typ1131::FormatDirectAddress(text, address);
  GetMessenger().PushErrorAt(codes::kFbdIllegalIdentifier, kTagNet, block, text.GetSafeString(), CompGetX(component),
                             CompGetY(component));
  return 0;
}

// In line, as EmitCall.
template <std::size_t N>
[[gnu::always_inline]] inline uint8_t EmitBlock(const BlockRoutine (&table)[N], uint16_t component,
                                                std::string_view block, const DirectAddress& address) {
  const BlockRoutine* row = Find(table, block);
  if (row == nullptr) return 0;
  if (row->routine.empty()) return RefuseEdge(component, row->block.data(), address);
  return EmitCall(row->routine, address);
}

bool IsIoArea(char area) { return area == 'I' || area == 'Q'; }
bool HasBitNumber(const DirectAddress& address) { return address.levels >= 2; }

uint8_t EmitVariableCall(const DirectAddress& address, uint16_t type, std::string_view word, std::string_view dword,
                         std::string_view real) {
  switch (type) {
    case kIecWord: return EmitCall(word, address);
    case kIecDword: return EmitCall(dword, address);
    case kIecReal: return EmitCall(real, address);
    default: fbdc::RaiseError(codes::kFbdImpossibleState, 1, "thumb2", __LINE__); return EmitCall({}, address);
  }
}

}  // namespace

uint8_t __iltgt_MemoryIORead(uint16_t component, std::string_view blockName, const DirectAddress& address) {
  if (address.area == 'M' && !HasBitNumber(address)) {
    fbdc::RaiseError(codes::kFbdImpossibleState, 1, "thumb2", __LINE__);
    return 0;
  }
  if (IsIoArea(address.area) || address.area == 'M') return EmitBlock(kContacts, component, blockName, address);
  GetPcodeBuffer().PrintBanner("\t%s %s: DEFAULT!\n", Thumb2CommentPrefix(), "__iltgt_MemoryIORead");
  return 0;
}

uint8_t __iltgt_MemoryIOWrite(uint16_t component, std::string_view blockName, const DirectAddress& address) {
  if (address.area == 'M' && !HasBitNumber(address)) {
    GetMessenger().PushWarning(codes::kFbdInvalidAddressing, kTagNet, "", std::string(blockName).c_str());
    return 0;
  }
  if (IsIoArea(address.area) || address.area == 'M') return EmitBlock(kCoils, component, blockName, address);
  return 0;
}

uint8_t Thumb2EmitAssign(const DirectAddress& address, uint16_t type) {
  return EmitVariableCall(address, type, "assign16", "assign32", "fassign");
}

uint8_t Thumb2EmitReadVariable(const DirectAddress& address, uint16_t type) {
  return EmitVariableCall(address, type, "readvar16", "readvar32", "freadvar");
}
