// Watch section lists in the tests: a section appended by code and name, and the
// codes a list holds in order.
#pragma once

#include <cstdint>
#include <vector>

#include "commons/vars/WatchManager.h"

namespace qztest {

inline void AddSection(WatchSectionList& list, uint8_t code, const char* name) {
  WatchSection section;
  section.Set(code, name, "");
  list.AddItem(&section, 1);
}

inline std::vector<int> Codes(const WatchSectionList& list) {
  std::vector<int> codes;
  for (int i = 0; i < list.GetCount(); ++i) codes.push_back(list.Get(i)->GetId());
  return codes;
}

}  // namespace qztest
