#include "fbdc/codegen/ExternalList.h"

#include <algorithm>

#include "fbdc/LabelNames.h"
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

namespace {

// The text as a C text takes it: up to its first NUL character.
std::string CText(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

}  // namespace

const ExternalEntry& ExternalList::LowerCaseCall(std::string_view name, std::string_view member, bool list) {
  auto known = written_.find(WrittenView{name, member});
  if (known == written_.end()) {
    WrittenCall call{{LowerCaseName(CText(name)), LowerCaseName(CText(member))}};
    known = written_.emplace(WrittenKey{std::string(name), std::string(member)}, std::move(call)).first;
  }
  WrittenCall& call = known->second;
  if (list && !call.listed) call.listed = AddExternal(call.lower.name.c_str(), call.lower.member.c_str()) == 1;
  return call.lower;
}

// FNV-1a of the name, a NUL between, and the member.
std::size_t ExternalList::WrittenHash::operator()(WrittenView call) const {
  uint32_t hash = 2166136261u;
  const auto add = [&hash](char ch) { hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u; };
  for (const char ch : call.name) add(ch);
  add('\0');
  for (const char ch : call.member) add(ch);
  return hash;
}
