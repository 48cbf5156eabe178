/*
 * Edits the caller's variable list in place through the reference variables_, which must outlive
 * this object. NewVariable and the renaming branch of MergeImported both loop on NameExists until
 * a name is free. InsertPinResources and RebuildPins combine the board's own tables with a plain
 * merge, then renumber, because the merge assigns no new ordinals itself.
 */
#include "qzstudio/dialogs/dpagedconfiguration/VariablesTable.h"

#include "commons/streams/RaiseError.h"
#include "commons/vars/variablesmanager.h"
#include "commons/xml/pinproperties.h"
#include "platform/Format.h"
#include "qzstudio/boards/TargetBoard.h"

namespace {

constexpr uint32_t kNewVariableAttributes = 0x100F2000;  // memory, R/W, Global

int TableFault(int line) { return RaiseError(kInconsistent, 0, 0, __FILE__, line, nullptr); }

}  // namespace

AliasVariable VariablesTable::NewVariable() const {
  AliasVariable v;
  // Takes the first gap, not the highest number plus one: with Variable_0 and Variable_2 present,
  // the new name is Variable_1.
  for (int n = 0;; ++n) {
    const std::string name = platform::Format("Variable_%d", n);
    if (!NameExists(name.c_str())) {
      v.tagName = name.c_str();
      break;
    }
  }
  v.ordinal = VariablesManager::GetNextOrdinal(variables_);
  v.dataType = 1;
  v.flags = kNewVariableAttributes;
  return v;
}

int VariablesTable::Add() {
  AliasVariable v = NewVariable();
  int index = -1;
  if (variables_.AddItemRetPtr(&v, &index) == nullptr) return TableFault(__LINE__), -1;
  return index;
}

bool VariablesTable::IsFixed(int index) const {
  const AliasVariable* v = variables_.Get(index);
  return v != nullptr && (v->lockMask & (LOCKMASK_CANTREMOVE | LOCKMASK_CANTEDITADDRESS)) != 0;
}

VariableButtons VariablesTable::Buttons(int selected, char runState, bool lastNamed) const {
  VariableButtons b;
  if (selected < 0) return b;
  if (runState == 'R') return VariableButtons{false, false, false, false};
  const int n = variables_.GetCount();
  b.add = n == 0 || lastNamed;
  b.remove = n > 0 && selected < n && !IsFixed(selected);
  // A move involves two rows, so the neighbour must be free as well. The index tests run first and
  // keep both lookups inside the list: with 3 rows, row 2 can't move down because 2 < 2 fails.
  b.moveUp = selected > 0 && selected < n && lastNamed && !IsFixed(selected) && !IsFixed(selected - 1);
  b.moveDown = selected < n - 1 && lastNamed && !IsFixed(selected) && !IsFixed(selected + 1);
  return b;
}

bool VariablesTable::NameExists(const char* name) const {
  return VariablesManager::FindByName(variables_, name) != nullptr;
}

bool VariablesTable::HasCommonName(const AliasVariableList& a, const AliasVariableList& b) {
  for (int i = 0; i < a.GetCount(); ++i) {
    if (a.Get(i) != nullptr && VariablesManager::FindByName(b, a.Get(i)->tagName.GetSafeString()) != nullptr)
      return true;
  }
  return false;
}

// The source must not be the working list itself: its count is read on each pass and would grow
// with the appends.
void VariablesTable::MergeImported(const AliasVariableList& source, bool plain) {
  for (int i = 0; i < source.GetCount(); ++i) {
    if (source.Get(i) == nullptr) continue;
    AliasVariable v = *source.Get(i);
    if (!plain) {
      const std::string name = v.tagName.GetSafeString();
      std::string free = name;
      // Copies appended earlier in this loop count as taken: with Pump in the list, two imported
      // Pumps become Pump_1 and Pump_2.
      for (int n = 1; NameExists(free.c_str()); ++n) free = platform::Format("%s_%d", name, n);
      v.tagName = free.c_str();
      v.resourceName = name.c_str();
      v.pin.name = name.c_str();
      v.pin.id = 0;
    }
    variables_.AddItem(&v, 1);
  }
}

bool VariablesTable::ResetToDefaults() { return TargetBoard_BuildIoPointTable(&variables_) != 0; }

bool VariablesTable::InsertPinResources() {
  // Copied before the reset, which replaces the contents of variables_.
  const AliasVariableList kept(variables_);
  if (!ResetToDefaults()) return false;
  MergeImported(kept, true);
  VariablesManager::RenumberOrdinals(variables_);
  return true;
}

bool VariablesTable::RebuildPins(PinPropertiesList& pins) {
  for (int i = 0; i < variables_.GetCount();) {
    if (variables_.Get(i) != nullptr && variables_.Get(i)->pinId != 0) {
      variables_.Remove(i);
      // Starting over after a removal means no entry is skipped when later ones move down.
      i = 0;
    } else {
      ++i;
    }
  }
  TargetBoard_BuildPinTable(pins);
  AliasVariableList defaults;
  if (TargetBoard_BuildIoPointTable(&defaults) == 0) return false;
  MergeImported(defaults, true);
  VariablesManager::RenumberOrdinals(variables_);
  return true;
}
