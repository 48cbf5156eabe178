/*
 * Resets a variable record to its empty state and copies one record into another, field by field.
 * Clear and Copy cover the same fields, so a field added to the record needs a line in both, or
 * old values survive in a reused record.
 */
#include "commons/vars/AliasVariable.h"

#include <algorithm>

void AliasVariable::Clear() {
  allocState = 0;
  areaCode = 0;
  ordinal = 0;
  pinId = 0;
  std::fill(std::begin(reserved), std::end(reserved), 0);
  flags = 0;
  std::fill(std::begin(addressParts), std::end(addressParts), 0);
  lockMask = 0;
  dataType = 0;
  reservedWord = 0;
  // The text fields are reset through their addresses, so a new one only has to join this list.
  for (kQC_String* text : {&tagName, &resourceName, &address, &inputAddress, &outputAddress, &assignedAddress,
                           &assignedOutputAddress, &description}) {
    *text = "";
  }
  // Assigning a fresh pin resets all its members at once.
  pin = AliasVariablePin();
  kind = 0;
  sheet = 0;
  blockX = 0;
  blockY = 0;
  lockByte = 0;
}

void AliasVariable::Copy(const AliasVariable& other) {
  // Copying a record onto itself changes nothing, so the assignments are skipped.
  if (&other == this) return;
  allocState = other.allocState;
  areaCode = other.areaCode;
  ordinal = other.ordinal;
  pinId = other.pinId;
  std::copy(std::begin(other.reserved), std::end(other.reserved), reserved);
  flags = other.flags;
  std::copy(std::begin(other.addressParts), std::end(other.addressParts), addressParts);
  lockMask = other.lockMask;
  tagName = other.tagName;
  resourceName = other.resourceName;
  dataType = other.dataType;
  reservedWord = other.reservedWord;
  address = other.address;
  inputAddress = other.inputAddress;
  outputAddress = other.outputAddress;
  assignedAddress = other.assignedAddress;
  assignedOutputAddress = other.assignedOutputAddress;
  pin = other.pin;
  description = other.description;
  kind = other.kind;
  sheet = other.sheet;
  blockX = other.blockX;
  blockY = other.blockY;
  lockByte = other.lockByte;
}
