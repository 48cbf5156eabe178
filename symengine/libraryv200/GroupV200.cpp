/*
 * Stores groups and looks them up by code or name. Searches are linear, skip null entries and
 * return the first match. Reading passes each group through AddIfNotExists, which drops a repeated
 * code.
 */
#include "symengine/libraryv200/GroupV200.h"

#include "symengine/ListSerialization.h"

namespace {

// Files newer than this store the group flag.
constexpr uint16_t kVersionFlag = 217;

}  // namespace

int GroupV200::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  io.Text(name_);
  io.Value(code_);
  io.Since(kVersionFlag, flag_, uint8_t{1});
  return 1;
}

GroupV200_List::~GroupV200_List() = default;

GroupV200* GroupV200_List::pSearchByCode(short code) const {
  for (int i = 0; i < GetCount(); ++i) {
    GroupV200* group = Get(i);
    if (group && group->GetCode() == code) return group;
  }
  return nullptr;
}

int GroupV200_List::CodeToString(kQC_String* out, short code) const {
  const GroupV200* group = pSearchByCode(code);
  *out = group ? group->GetNameString() : kQC_String("");
  return group ? 1 : 0;
}

int GroupV200_List::StringToCode(const kQC_String* name, short* code) const {
  for (int i = 0; i < GetCount(); ++i) {
    const GroupV200* group = Get(i);
    if (group && group->GetNameString() == *name) {
      *code = group->GetCode();
      return 1;
    }
  }
  *code = 0;
  // Code 0 can also belong to a group, so callers must tell a miss by the result.
  return 0;
}

int GroupV200_List::AddIfNotExists(const GroupV200& group) {
  if (pSearchByCode(group.GetCode())) return 1;
  // AddItem takes a non-const pointer and answers 0 on success, which is turned into 1 here.
  return AddItem(const_cast<GroupV200*>(&group), 1) == 0 ? 1 : 0;
}

int GroupV200_List::Serialize(LibraryV200Stream& stream) {
  if (!stream.IsStoring()) stream.record = "group list";
  SerializeElementList<GroupV200>(stream, *this, [this](const GroupV200& group) { AddIfNotExists(group); });
  return 1;
}
