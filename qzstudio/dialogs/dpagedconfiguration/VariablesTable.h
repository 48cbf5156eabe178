// The edits of the variables page on the working list, without a window: adding
// with the first free name, removing and moving by ordinal, which buttons are
// usable, merging imported variables (colliding names get "_1", "_2" ...), and the
// board's default variables and pins.
#pragma once

#include <cstdint>
#include <string>

#include "commons/vars/AliasVariable.h"

class PinPropertiesList;

// Which edit buttons are usable.
struct VariableButtons {
  bool add = true;
  bool remove = false;
  bool moveUp = false;
  bool moveDown = false;
};

class VariablesTable {
 public:
  explicit VariablesTable(AliasVariableList& variables) : variables_(variables) {}

  // The variable Add appends: the first free "Variable_%d" from 0, the next ordinal,
  // BOOL, memory, direction R/W, class Global.
  AliasVariable NewVariable() const;
  // Appends NewVariable(); its index, or -1 when the list refuses it.
  int Add();

  // The buttons for the selected index (-1: none), the controller's run state and
  // whether the last row has a name. Locked or protected variables neither move nor
  // let a neighbour cross them.
  VariableButtons Buttons(int selected, char runState, bool lastNamed) const;

  // Exactly that tag name (case-sensitive) is in the list.
  bool NameExists(const char* name) const;
  // Some tag name of a equals one of b.
  static bool HasCommonName(const AliasVariableList& a, const AliasVariableList& b);
  // Appends copies of the source's variables; unless `plain`, a taken name N becomes
  // the first free "N_1", "N_2" ... with N as its I/O and pin name and pin id 0.
  void MergeImported(const AliasVariableList& source, bool plain);

  // The board's default variables in place of the list; false for an unknown board.
  bool ResetToDefaults();
  // The board's default variables at the top of the list, the list as it was after
  // them, renumbered; false (the list unchanged) for an unknown board.
  bool InsertPinResources();
  // Drops every resource variable, resets `pins` to the board's and appends the
  // board's default variables, then renumbers.
  bool RebuildPins(PinPropertiesList& pins);

 private:
  bool IsFixed(int index) const;

  AliasVariableList& variables_;
};
