/*
 * Works on a project's variable lists through static functions that keep no state of their own.
 * The look-ups share FindFirst, which scans the list in order, passes over null items and returns
 * the list's own pointer, so changes made through it reach the stored variable. SwapByOrdinal,
 * GetAddressByName and ApplyPinProperties build on those look-ups, while BuildVariableList parses
 * each address and leaves the choice to MeetsCriteria.
 */
#include "commons/vars/variablesmanager.h"

#include "commons/streams/RaiseError.h"

namespace {

constexpr const char* kVariablesManagerSource = "variablesmanager.cpp";
constexpr int kUnknownDirectionError = -2;
constexpr uint8_t kParseTag = 8;

// The first variable for which match holds; index (when given) receives its place,
// or 0 when there is none.
template <class Match>
AliasVariable* FindFirst(const AliasVariableList& list, int* index, Match match) {
  // A 0 also stands for the first place, so callers tell a miss by the null result.
  if (index) *index = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    AliasVariable* variable = list.Get(i);
    if (variable && match(*variable)) {
      if (index) *index = i;
      return variable;
    }
  }
  return nullptr;
}

bool IsEmpty(const kQC_String& text) { return text.GetSafeString()[0] == '\0'; }

// How many of the asked criteria the parsed address meets equals how many were asked.
bool MeetsCriteria(const DirectAddress& address, const DirectAddress& filter, int32_t criteria) {
  const struct {
    int32_t bit;
    bool met;
  } checks[] = {
      {VARFILTER_AREA, address.area == filter.area},
      {VARFILTER_TYPE, address.type == filter.type},
      {VARFILTER_NUMBERS,
       address.first == filter.first && address.second == filter.second && address.bit == filter.bit},
  };
  // Criteria of 5 ask for area and numbers, so asked is 2; if only the area agrees, met is 1 and
  // the address is refused. With no criteria both stay 0 and the address passes.
  int asked = 0;
  int met = 0;
  for (const auto& check : checks) {
    if ((criteria & check.bit) == 0) continue;
    ++asked;
    if (check.met) ++met;
  }
  return asked == met;
}

}  // namespace

int VariablesManager::RenumberOrdinals(AliasVariableList& list) {
  int32_t next = 1;
  for (int i = 0; i < list.GetCount(); ++i) {
    AliasVariable* variable = list.Get(i);
    // A locked variable uses up no number: with the second of three locked at 7, the list reads 1,
    // 7, 2.
    if (variable && (variable->lockMask & LOCKMASK_NOORDINAL) == 0) variable->ordinal = next++;
  }
  return 1;
}

AliasVariable* VariablesManager::FindByName(const AliasVariableList& list, const char* name) {
  if (!name) return nullptr;
  return FindFirst(list, nullptr, [name](const AliasVariable& v) { return v.tagName == name; });
}

AliasVariable* VariablesManager::FindByPinId(const AliasVariableList& list, int32_t id, int* index) {
  if (id == 0) return nullptr;
  return FindFirst(list, index, [id](const AliasVariable& v) { return v.pinId == id; });
}

AliasVariable* VariablesManager::FindByOrdinal(const AliasVariableList& list, int32_t ordinal, int* index) {
  if (ordinal == 0) return nullptr;
  return FindFirst(list, index, [ordinal](const AliasVariable& v) { return v.ordinal == ordinal; });
}

int VariablesManager::SwapByOrdinal(AliasVariableList& list, int32_t a, int32_t b) {
  AliasVariable* first = FindByOrdinal(list, a, nullptr);
  AliasVariable* second = FindByOrdinal(list, b, nullptr);
  if (!first || !second) return 0;
  // Both variables are known to exist before anything is overwritten. The contents move and the
  // list items stay, so a pointer held to one item shows the other variable afterwards.
  AliasVariable held;
  held.Copy(*first);
  first->Copy(*second);
  second->Copy(held);
  return 1;
}

int32_t VariablesManager::GetNextOrdinal(const AliasVariableList& list) {
  // Gaps are not filled: ordinals 1 and 5 give 6.
  uint32_t highest = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    const AliasVariable* variable = list.Get(i);
    if (variable && static_cast<uint32_t>(variable->ordinal) > highest) highest = variable->ordinal;
  }
  return static_cast<int32_t>(highest + 1);
}

int VariablesManager::GetAddressByName(const AliasVariableList& list, kQC_String* out, const char* name) {
  const AliasVariable* variable = FindByName(list, name);
  if (!variable || !out) return 0;
  const kQC_String* text =
      (variable->allocState & 4) != 0 ? &variable->assignedOutputAddress : &variable->assignedAddress;
  // An empty assigned output address leads straight to the variable's own address; assignedAddress
  // is not tried in that case.
  if (IsEmpty(*text)) text = &variable->address;
  if (IsEmpty(*text)) return 0;
  *out = *text;
  return 1;
}

uint32_t VariablesManager::ModifyFlags(AliasVariable& variable, uint32_t clear, uint32_t set, uint32_t clear2) {
  variable.flags = set | (variable.flags & ~clear & ~clear2);
  return variable.flags;
}

int VariablesManager::ApplyPinProperties(AliasVariableList* variables, const PinPropertiesList* pins) {
  if (!variables || !pins) return 1;
  for (int i = 0; i < pins->GetCount(); ++i) {
    const PinPropertiesItem* pin = pins->Get(i);
    AliasVariable* variable = pin ? FindByPinId(*variables, pin->id, nullptr) : nullptr;
    if (!variable) continue;
    variable->tagName = pin->tagName;
    // The old bits have to go before the new ones are ORed in: an output pin (0x2D000) turned into
    // an input would otherwise end as 0x3F000 instead of 0x1E000. With an unknown direction these
    // fields stay zero and the address is unchanged.
    ModifyFlags(*variable, VARFLAGS_CLASS_MASK, 0, VARFLAGS_DIRECTION_MASK);
    switch (pin->direction) {
      case PINDIR_INPUT:
        variable->flags |= VARFLAGS_CLASS_INPUTPIN | VARFLAGS_DIRECTION_INPUT;
        variable->address = variable->inputAddress;
        break;
      case PINDIR_OUTPUT:
        variable->flags |= VARFLAGS_CLASS_OUTPUTPIN | VARFLAGS_DIRECTION_OUTPUT;
        variable->address = variable->outputAddress;
        break;
      default: RaiseError(kUnknownDirectionError, 1, 1, kVariablesManagerSource, __LINE__, nullptr); break;
    }
  }
  return 1;
}

int VariablesManager::BuildVariableList(AliasVariableList* out, const AliasVariableList* in,
                                        const DirectAddress* filter, int32_t criteria) {
  if (!out) return 0;
  // The two lists must be different ones, because out is emptied before in is read.
  out->RemoveAllItems();
  if (!in) return 0;
  const DirectAddress none;
  for (int i = 0; i < in->GetCount(); ++i) {
    AliasVariable* variable = in->Get(i);
    if (!variable || IsEmpty(variable->address)) continue;
    DirectAddress address;
    if (Typ1131Parser().ParseDirectAddress(variable->address.GetSafeString(), &address, kParseTag) == 0) {
      RaiseError(kInternal, 1, 1, kVariablesManagerSource, __LINE__, nullptr);
      continue;
    }
    // Without a filter the criteria drop to 0, so a variable is taken as soon as its address
    // parses.
    if (MeetsCriteria(address, filter ? *filter : none, filter ? criteria : 0)) out->AddItem(variable, 1);
  }
  return 0;
}
