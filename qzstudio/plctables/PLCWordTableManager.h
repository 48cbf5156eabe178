// The controller's word tables and the address allocation of the project's
// variables: declared addresses are reserved, undeclared variables receive a free
// slot (32-bit variables first, then 16-bit, then 8-bit and BOOL), addresses of
// translated tables are translated, the map file varmap.txt is written and the
// results are copied back into the project's variables.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "commons/vars/AliasVariable.h"
#include "qzstudio/plctables/AliasVariablePtrList.h"
#include "qzstudio/plctables/AllocatedNameIndex.h"
#include "qzstudio/plctables/PLCWordTable.h"

// Stores an address as the variable's assigned address.
using AssignAddressCallback = void (*)(AliasVariable* variable, const char* address);
// Writes the name of the sheet with that number (at most kSheetNameSize - 1
// characters) into the buffer, or an empty text.
using SheetNameCallback = void (*)(char* buffer, uint16_t sheet);
inline constexpr std::size_t kSheetNameSize = 256;

// Bits of AliasVariable::allocState.
enum : int32_t {
  kAllocUser = 1,
  kAllocAutomatic = 2,
  kAllocTranslated = 4,
  kAllocAssigned = 8,
};

class PLCWordTableManager {
 public:
  PLCWordTableManager() = default;
  ~PLCWordTableManager();
  PLCWordTableManager(const PLCWordTableManager&) = delete;
  PLCWordTableManager& operator=(const PLCWordTableManager&) = delete;

  int32_t AddTable(uint8_t id, uint8_t area, uint8_t kind, const char* name, int16_t firstWord, int16_t lastWord,
                   uint8_t translatedArea, int16_t translatedFirst, uint32_t classFlags);
  int32_t AddVariable(uint16_t* index, const char* tagName, const char* address, uint16_t type, uint32_t ordinal,
                      uint8_t kind, uint32_t attributes, uint8_t lock);
  int32_t AddVariable(uint16_t* index, const AliasVariable* variable, uint8_t kind);

  int32_t AllocateVars(AliasVariableList* variables, uint8_t kind, AssignAddressCallback assign);
  int32_t Allocate(AliasVariableList* unused1, AliasVariableList* unused2, AssignAddressCallback assign);
  int32_t AllocateAutoVar(AliasVariable* variable, AliasVariablePtrItem* item, uint16_t group,
                          AssignAddressCallback assign);
  int32_t AllocateUserVar(AliasVariable* variable, AliasVariablePtrItem* item, AssignAddressCallback assign);
  int32_t AddressTranslation();
  int32_t CheckTranslatedVar(kQC_String& out, const kQC_String& in);
  int32_t UpdateAssignedAddress(AliasVariableList* variables);
  int32_t GenerateMapFile(const char* path, SheetNameCallback sheetName);
  int32_t IncrementalAllocate(AliasVariableList* variables);
  void DeleteAllTables();
  void ResetContent();

  // The attribute flags of a direct address (0 for none); with options bit 0 a
  // board I/O point adds its pin flags.
  uint32_t GetAddressAttributes(const char* address, uint32_t options) const;

  PLCWordTableList& Tables() { return tables_; }
  AliasVariableList& Variables() { return variables_; }
  const std::vector<std::unique_ptr<AliasVariablePtrList>>& Groups() const { return groups_; }
  const AllocatedNameIndex& Names() const { return names_; }

 private:
  AliasVariablePtrList& GroupOfWidth(uint8_t width);
  void Reserve(const AliasVariable& variable, uint8_t width);
  PLCWordTable* TableOfClass(uint32_t classFlags);
  PLCWordTable* TableHolding(char area, int32_t word) const;
  bool Translate(kQC_String& out, const kQC_String& in) const;
  std::string MapFileText(SheetNameCallback sheetName) const;

  PLCWordTableList tables_;
  AliasVariableList variables_;
  AllocatedNameIndex names_;
  std::vector<std::unique_ptr<AliasVariablePtrList>> groups_;
};

// The one manager of the program.
PLCWordTableManager& GetPLCWordTableManager();
