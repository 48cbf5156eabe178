// GroupV200: a named group of a library (one tab of the library bar); symbols are
// filed under the group whose code equals their summary's group code.
// GroupV200_List: the library's groups.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/symengine_api.h"

class LibraryV200Stream;

class SYMENGINE_API GroupV200 {
 public:
  GroupV200() = default;
  GroupV200(const GroupV200& other) = default;
  GroupV200& operator=(const GroupV200& other) = default;

  void SetName(const char* name) { name_ = name; }
  const char* GetName() const { return name_.GetBuffer(); }
  const kQC_String& GetNameString() const { return name_; }
  void SetCode(int16_t code) { code_ = code; }
  int16_t GetCode() const { return code_; }
  void SetFlag(uint8_t flag) { flag_ = flag; }
  uint8_t GetFlag() const { return flag_; }

  // Name, code and flag (read from files newer than 216, else 1). 1; failures
  // arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  kQC_String name_;
  int16_t code_ = 0;
  uint8_t flag_ = 0;
};

// The list of GroupV200 is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<GroupV200>;

class SYMENGINE_API GroupV200_List : public kQT_ClassPtrList<GroupV200> {
 public:
  GroupV200_List() = default;
  GroupV200_List(const GroupV200_List&) = delete;
  virtual ~GroupV200_List();
  GroupV200_List& operator=(const GroupV200_List& other) = default;

  // The name of the group with that code and 1, or "" and 0.
  int CodeToString(kQC_String* out, short code) const;
  // The code of the group with that name and 1, or 0 and 0.
  int StringToCode(const kQC_String* name, short* code) const;
  GroupV200* pSearchByCode(short code) const;
  // Appends a copy unless a group with that code exists; 0 only when the append failed.
  int AddIfNotExists(const GroupV200& group);

  // The count and the groups. Reading adds each group read unless a group with its
  // code is there already (the first group of a code wins). 1; failures arrive as
  // exceptions.
  int Serialize(LibraryV200Stream& stream);
};
