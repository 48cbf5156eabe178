// One p-code instruction between the lowering and the printer, and one literal pool
// word. A cleared record has every number 0 and every text empty.
#pragma once

#include <cstdint>
#include <string>

enum PcodeKind : uint8_t {
  kPcodeComment = 1,    // text line, address 0 and size 0
  kPcodeDirective = 2,  // directive line written verbatim
  kPcodeLoadConstant = 3,
  kPcodeLoadAnonymous = 4,
  kPcodeStoreIndirect = 5,
  kPcodeLoadIndirect = 6,
  kPcodeBranch = 7,    // to (labelId, operand.labelType)
  kPcodeLabel = 8,     // definition of (labelId, operand.labelType)
  kPcodePoolWord = 9,  // one literal pool word with its label
  kPcodeSupplyPower = 10,
  kPcodeSupplyGround = 11,
  kPcodeSupplyZero = 12,
  kPcodeCallBlock = 13,
  kPcodeCallMember = 14,
  kPcodeInline = 15,
  kPcodeExtern = 16,
  kPcodeRoutine = 17,
  kPcodeBranchNamed = 18,
  kPcodeVerbatim = 19,
  kPcodeLoadNamed = 20,
  kPcodePush = 21,
  kPcodeInstructionText = 22,
  kPcodeRuntimeCall = 23,
  kPcodeStackClear = 24,
  kPcodeCode = 25,  // formatted code text of a known size
  kPcodeCallNamed = 26,
  kPcodeCyclePrologue = 27,
  kPcodeCycleHousekeeping = 28,
  kPcodeMove = 29,
  kPcodeEntryWithLoop = 30,
  kPcodeExitWithLoop = 31,
  kPcodeGlobal = 32,
  kPcodeNetBreakWrite = 33,
  kPcodeNetBreakRead = 34,
  kPcodeDataWord = 35,
  kPcodeEntry = 36,
  kPcodeReturn = 37,
  kPcodePoolAlign = 38,
};

struct PcodeOperand {
  uint32_t value = 0;
  uint32_t stackBytes = 0;
  uint16_t labelType = 0;  // Thumb2LabelType of the pool word naming the operand
  uint16_t mode = 0;       // IEC type of the accessed value
  int16_t offset = 0;
  uint8_t operandKind = 0;  // 0 a number, 2 a named symbol
  uint8_t width = 0;        // 8, 16 or 32 bits
  uint8_t reg = 0;
  uint8_t reg2 = 0;
  // A structure pointer's load, or the pool word it loads: the kind of its segment label
  // (1 data, 2 properties), the record's refNumber the sheet and number the instance; 0
  // on any other record.
  uint8_t structKind = 0;

  bool operator==(const PcodeOperand&) const = default;

  // Every number 0.
  void Clear() { *this = PcodeOperand(); }
};

// The numbers of a record (its operand's too), 64 bytes together, so that a record is
// made and cleared with a few wide stores (PcodeRecord).
struct PcodeNumbers {
  uint32_t flags = 0;
  uint32_t address = 0;
  uint32_t auxValue = 0;
  uint32_t keptAt = 0;
  uint32_t keptSize = 0;
  uint32_t keptBlock = 0;
  uint32_t callFlags = 0;
  uint32_t callValue = 0;
  uint32_t number = 0;
  uint16_t labelId = 0;
  uint16_t refNumber = 0;
  uint16_t poolId = 0;
  uint8_t kind = 0;
  uint8_t mark = 0;  // 1 on the branch over a flushed pool
  PcodeOperand operand;

  bool operator==(const PcodeNumbers&) const = default;
};

struct PcodeRecord : PcodeNumbers {
  // flags bit 0: the record's code calls a routine, so register contents are lost.
  static constexpr uint32_t kCallsRoutine = 0x1;
  // flags bit 1: a comment whose text holds no NUL character, so it prints whole; the
  // buffer sets and clears it as it stores comments.
  static constexpr uint32_t kWholeComment = 0x2;
  // flags bit 2: a comment the buffer made, whose text is the buffer's (in its block
  // `keptBlock`, from byte `keptAt`, `keptSize` bytes) and not the record's own. A pool
  // word's name is the buffer's too: `keptSize` bytes from `keptAt` of its pool names.
  static constexpr uint32_t kKeptText = 0x4;
  // flags bit 3: a comment whose text holds no '%' nor '.' (IsAssemblerSafe), as the
  // writers of all its pieces said: the output pass prints it without looking; the buffer
  // sets and clears it as it stores comments.
  static constexpr uint32_t kSafeComment = 0x8;

  // The numbers are value-initialised as one block ahead of the texts: a chunk of new
  // records is made without a store for each number.
  PcodeRecord() : PcodeNumbers() {}

  // The text of a code, directive or verbatim record, as it is printed; an instruction
  // text's (kPcodeInstructionText) without its tab and line feed.
  std::string text;
  std::string blockName;
  std::string memberName;
  // The name a record carries: a runtime routine's, a label's, or the named symbol of an
  // indexed access (operand.operandKind 2), loaded through its pool word.
  std::string name;

  bool operator==(const PcodeRecord&) const = default;

  // Every number 0 and every text empty; the texts keep their room.
  void Clear() {
    static_cast<PcodeNumbers&>(*this) = PcodeNumbers();
    text.clear();
    blockName.clear();
    memberName.clear();
    name.clear();
  }
};

struct PoolEntry {
  uint8_t entryKind = 0;  // 0 anonymous, 2 named
  uint16_t labelType = 0;
  uint16_t id = 0;
  int32_t value = 0;
  // The name, kept by the buffer's pool names (PoolNames::Text); none when empty.
  uint32_t nameAt = 0;
  uint32_t nameSize = 0;
  // A word found by a number that stands for its name (PoolNames::FindOrAddKey), a
  // structure pointer's (PcodeBuffer::FindOrAddStructurePointer), which keeps no name; 0
  // for one found by its name.
  uint64_t key = 0;
};
