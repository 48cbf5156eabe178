#include "fbdc/codegen/ExternalList.h"

#include "fbdc/LabelNames.h"
#include "fbdc/SpreadHash.h"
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

int ExternalList::ListRoutine(const char* routine) {
  const int listed = AddExternal(routine, nullptr);
  if (listed == 1 && routineCount_ < routines_.size()) routines_[routineCount_++] = routine;
  return listed;
}

namespace {

// The text as a C text takes it: up to its first NUL character.
std::string CText(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

}  // namespace

ExternalList::WrittenCall& ExternalList::Write(std::string_view name, std::string_view member) {
  WrittenCall call{{LowerCaseName(CText(name)), LowerCaseName(CText(member))}};
  return written_.emplace(WrittenKey{std::string(name), std::string(member)}, std::move(call)).first->second;
}

const ExternalEntry& ExternalList::LowerCaseCall(std::string_view name, std::string_view member, bool list) {
  const auto known = written_.find(WrittenView{name, member});
  WrittenCall& call = known != written_.end() ? known->second : Write(name, member);
  if (list && !call.listed) call.listed = AddExternal(call.lower.name.c_str(), call.lower.member.c_str()) == 1;
  return call.lower;
}

// The sizes and the first, middle and last bytes of the name and the member: a call's
// names are short identifiers, told apart by these for the most part (the map compares
// the names in full where the bytes agree).
std::size_t ExternalList::WrittenHash::operator()(WrittenView call) const {
  const auto bytes = [](std::string_view text) -> uint64_t {
    if (text.empty()) return 0;
    const auto byte = [&text](std::size_t at) { return uint64_t{static_cast<unsigned char>(text[at])}; };
    return text.size() | byte(0) << 8 | byte(text.size() / 2) << 16 | byte(text.size() - 1) << 24;
  };
  const uint64_t hash = (bytes(call.name) | bytes(call.member) << 32) * kSpreadMultiplier;
  return static_cast<std::size_t>(hash ^ hash >> 32);
}
