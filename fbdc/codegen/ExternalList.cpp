#include "fbdc/codegen/ExternalList.h"

#include <algorithm>

#include "fbdc/driver/RaiseError.h"
#include "fbdc/targets/Thumb2Conventions.h"

int ExternalList::AddExternal(const char* name, const char* member) {
  const std::string label = MakeExternLabel(name, member);
  if (list_.FindText(label.c_str())) return 1;
  // Without a natural number key each entry takes its running index times 16.
  ExternalEntry* entry = list_.Add(label.c_str(), uint32_t{list_.GetCount()} * 16);
  if (!entry) {
    fbdc::RaiseError(fbdc::kListFull, 1, "externals", __LINE__);
    return 0;
  }
  entry->name = name ? name : "";
  entry->member = member ? member : "";
  return 1;
}

int ExternalList::AddRoutine(const char* routine) {
  const auto known = routines_.begin() + routineCount_;
  if (std::find(routines_.begin(), known, routine) != known) return 1;
  const int listed = AddExternal(routine, nullptr);
  if (listed == 1 && routineCount_ < routines_.size()) routines_[routineCount_++] = routine;
  return listed;
}
