// AliasVariable: the one descriptor of a project variable or board resource, and
// AliasVariableList, its owning list.
#pragma once

#include <cstdint>
#include <memory>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

// The board pin a variable stands for, as the target description gives it.
struct AliasVariablePin {
  kQC_String name;
  uint16_t id = 0;
  uint8_t bytes[3] = {0, 0, 0};  // pin type (a pin kind), polarity, direction
  uint16_t word = 0;             // pin position
  uint8_t tail = 0;
};

// Bits of AliasVariable::lockMask.
enum : uint8_t {
  LOCKMASK_CANTREMOVE = 1,
  LOCKMASK_CANTEDITADDRESS = 2,
  LOCKMASK_CANTCHANGEDIRECTION = 4,
  LOCKMASK_NOORDINAL = 8,
};

// Index slot value that means "no entry".
constexpr uint16_t kAliasNoIndex = 32000;

class AliasVariable {
 public:
  AliasVariable() { Clear(); }
  ~AliasVariable() = default;
  // Copies are taken field by field; the index slots and the owned block stay.
  AliasVariable(const AliasVariable& other) : AliasVariable() { Copy(other); }
  AliasVariable& operator=(const AliasVariable& other) {
    Copy(other);
    return *this;
  }

  // Zeroes every number, empties every text and the pin record; the index slots
  // and the owned block are not touched.
  void Clear();
  void Copy(const AliasVariable& other);

  uint16_t indexSlots[2] = {kAliasNoIndex, kAliasNoIndex};
  std::unique_ptr<unsigned char[]> ownedBlock;
  int32_t allocState = 0;  // 1 own address, 2 automatic; +8 assigned; +4 second address in force
  uint8_t areaCode = 0;
  int32_t ordinal = 0;
  int32_t pinId = 0;
  int32_t reserved[2] = {0, 0};
  uint32_t flags = 0;  // class, direction and kind bits (see TargetInfo.h)
  uint16_t addressParts[3] = {0, 0, 0};
  uint8_t lockMask = 0;
  kQC_String tagName;
  kQC_String resourceName;
  uint16_t dataType = 0;  // IEC type code
  uint16_t reservedWord = 0;
  kQC_String address;
  kQC_String inputAddress;
  kQC_String outputAddress;
  kQC_String assignedAddress;
  kQC_String assignedOutputAddress;
  AliasVariablePin pin;
  kQC_String description;
  // Where the variable comes from: 'v' the variables table, 'd' a block of a sheet,
  // with the sheet number and the block's position.
  char kind = 0;
  uint16_t sheet = 0;
  int16_t blockX = 0;
  int16_t blockY = 0;
  uint8_t lockByte = 0;  // bit 0: locked
};

class AliasVariableList : public kQT_ClassPtrList<AliasVariable> {};
