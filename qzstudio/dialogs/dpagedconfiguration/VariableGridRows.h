// The variables table shown in the editable grid: one fixed heading row and one
// fixed column, a data row per variable of the working list (row r shows entry
// r - 1). Filling a row writes its 14 cells from a variable, decorating gives each
// cell its colours and read-only state, reading takes a row back into a variable.
// Column 0 carries the ordinal (the variable's identity), column 2 the resource
// number and column 3 the attribute word as item data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "commons/vars/AliasVariable.h"
#include "qzstudio/controls/grid/GridModel.h"

class PLCWordTableManager;

// Columns of the variables grid.
enum VariableGridColumn : int32_t {
  kVarColNumber = 0,
  kVarColLock,
  kVarColName,
  kVarColIoName,
  kVarColType,
  kVarColDebugType,
  kVarColDirection,
  kVarColAttributes,
  kVarColAddress,
  kVarColPolarity,
  kVarColClass,
  kVarColAssigned,
  kVarColUids,
  kVarColComment,
  kVarColCount,
};

// Colours of the rows (0x00BBGGRR).
inline constexpr platform::Color kVarGridReadOnlyBack = 0xC0C0C0;
inline constexpr platform::Color kVarGridWhite = 0xFFFFFF;
inline constexpr platform::Color kVarGridRed = 0x0000FF;
inline constexpr platform::Color kVarGridBlack = 0x000000;
inline constexpr platform::Color kVarGridLockGreen = 0x008000;
inline constexpr platform::Color kVarGridLockResource = 0x000040;
inline constexpr platform::Color kVarGridAssignedBack = 0x32C7D0;
inline constexpr platform::Color kVarGridUidBack = 0xE3BD4A;

// True when the text is a direct address the parser accepts.
bool IsValidDirectAddress(const char* text);

class VariableGridRows {
 public:
  // `tables` classifies addresses (may be null: no classification).
  VariableGridRows(GridModel& grid, AliasVariableList& variables, const PLCWordTableManager* tables)
      : grid_(grid), variables_(variables), tables_(tables) {}

  // One heading row, 14 columns with their headings, widths, editors and colours.
  void Setup();
  // A row for every variable, each filled.
  void FillAll();
  // Writes row index + 1 from the variable. With flag 0 and an address, the shown
  // attribute texts are `extraBits` | the address's classification.
  int FillRow(int index, const AliasVariable& variable, int flag, uint32_t extraBits);
  void DecorateRow(int32_t row);
  // Reads row index + 1; 0 when the address is not empty and no direct address, or
  // the name is no identifier of at most 64 characters (a negative index reads
  // nothing).
  int ReadRow(int index, AliasVariable& out) const;
  // Copies name, types, address, attribute word and comment into the variable with
  // that ordinal; 0 (internal error -2) when there is none.
  int UpdateVariable(int32_t ordinal, const AliasVariable& from);

  // Exchanges data rows a and b and their variables (ordinals go with them); false
  // (internal error -2) when the list refuses.
  bool SwapRows(int32_t a, int32_t b);
  // Deletes the data row and its variable and numbers the rows again; false
  // (internal error -2) when the row has no variable.
  bool RemoveRow(int32_t row);

  // What ending an edit asks of the window.
  struct EndEditResult {
    bool duplicateName = false;  // the new name is another row's too
    bool renamed = false;        // the variable's name changed (its pin follows)
  };
  // Ends the edit of a cell: the row goes into its variable, is decorated, and the
  // column's own rule runs (name, direction, polarity, address).
  EndEditResult EndEdit(int32_t row, int32_t col);

  int32_t OrdinalOf(int32_t row) const { return static_cast<int32_t>(grid_.GetItemData(row, kVarColNumber)); }
  int32_t ResourceOf(int32_t row) const { return static_cast<int32_t>(grid_.GetItemData(row, kVarColName)); }
  uint32_t AttributesOf(int32_t row) const { return static_cast<uint32_t>(grid_.GetItemData(row, kVarColIoName)); }
  // Writes (word & ~clear) | set back as the row's word and answers it.
  uint32_t ModifyAttributes(int32_t row, uint32_t clear, uint32_t set);
  // The variable the row's ordinal names, or null.
  AliasVariable* RecordOf(int32_t row) const;
  // First row (from row 0) whose item data in the column equals the value, or -1.
  int32_t FindRowByOrdinal(int32_t ordinal) const { return FindRowByData(kVarColNumber, ordinal); }
  int32_t FindRowByResource(int32_t resource) const { return FindRowByData(kVarColName, resource); }
  // The data row whose name cell is exactly the text, or -1.
  int32_t FindRowByName(const std::string& name) const;

  // The choices of a column's list editor, each a text with its item data.
  using Choices = std::vector<std::pair<std::string, intptr_t>>;
  static Choices ListChoices(int32_t col);

  GridModel& Grid() { return grid_; }
  AliasVariableList& Variables() { return variables_; }

 private:
  int32_t FindRowByData(int32_t col, intptr_t value) const;
  uint32_t AddressAttributes(const char* address) const;
  void SetAddressText(int32_t row, const char* text);
  void SetCell(int32_t row, int32_t col, const std::string& text, intptr_t data);

  GridModel& grid_;
  AliasVariableList& variables_;
  const PLCWordTableManager* tables_;
};
