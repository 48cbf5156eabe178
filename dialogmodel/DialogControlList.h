// DialogControlList: the owning list of the controls of a property dialog
// description, with its stored form.
#pragma once

#include <vector>

#include "commons/text/tptrlist.h"
#include "dialogmodel/kQC_DialogControl.h"

class LibraryV200Stream;

class DialogControlList : public kQT_ClassPtrList<kQC_DialogControl> {
 public:
  // Unique ids order the controls only when every id is below this, none repeats
  // and none is 0xFFFF.
  static constexpr int kOrderedIds = 512;

  // Writes the control count and the control records (the controls other than group
  // frames in ascending unique id when the ids qualify, else in list order, then
  // the group frames in list order), or replaces the list by the records read.
  // Result 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

  // The list indexes of the controls in the order every writer of a description
  // uses: the controls other than group frames in ascending unique id when the ids
  // qualify, else in list order, then the group frames in list order. Empty places
  // of the list are left out.
  std::vector<int> WriteOrder() const;

 private:
  void Write(LibraryV200Stream& stream);
  void Read(LibraryV200Stream& stream);
  bool IdsQualifyForOrdering(const std::vector<int>& indexes) const;
};
