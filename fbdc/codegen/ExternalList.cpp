#include "fbdc/codegen/ExternalList.h"

#include <cstring>
#include <limits>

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

// The sizes and the first, middle and last bytes of the name and the member: a call's
// names are short identifiers, told apart by these for the most part (the names are
// compared in full where the bytes agree).
[[gnu::always_inline]] inline std::size_t CallHash(std::string_view name, std::string_view member) {
  const auto bytes = [](std::string_view text) -> uint64_t {
    if (text.empty()) return 0;
    const auto byte = [&text](std::size_t at) { return uint64_t{static_cast<unsigned char>(text[at])}; };
    return text.size() | byte(0) << 8 | byte(text.size() / 2) << 16 | byte(text.size() - 1) << 24;
  };
  const uint64_t hash = (bytes(name) | bytes(member) << 32) * kSpreadMultiplier;
  return static_cast<std::size_t>(hash ^ hash >> 32);
}

template <class Word>
Word WordAt(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether two names are the same, in line: a call's names are short identifiers,
// compared as the two words that begin and end them (which overlap in a shorter one), or
// byte by byte when shorter than a word; a name of more than 16 bytes is compared whole.
[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a == b;
  if (n >= 8) {
    return WordAt<uint64_t>(a.data()) == WordAt<uint64_t>(b.data()) &&
           WordAt<uint64_t>(a.data() + n - 8) == WordAt<uint64_t>(b.data() + n - 8);
  }
  if (n >= 4) {
    return WordAt<uint32_t>(a.data()) == WordAt<uint32_t>(b.data()) &&
           WordAt<uint32_t>(a.data() + n - 4) == WordAt<uint32_t>(b.data() + n - 4);
  }
  return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

}  // namespace

std::size_t ExternalList::WrittenHash::operator()(WrittenView call) const { return CallHash(call.name, call.member); }

[[gnu::always_inline]] inline bool ExternalList::WrittenEqual::Same(WrittenView a, WrittenView b) {
  return SameName(a.name, b.name) && SameName(a.member, b.member);
}

[[gnu::always_inline]] inline std::size_t ExternalList::KnownSlot(const WrittenView& call) {
  return CallHash(call.name, call.member) >> (std::numeric_limits<std::size_t>::digits - kKnownBits);
}

const ExternalEntry& ExternalList::LearnCall(std::string_view name, std::string_view member, bool list) {
  const WrittenView call{name, member};
  auto found = written_.find(call);
  if (found == written_.end()) {
    WrittenCall lower{{LowerCaseName(CText(name)), LowerCaseName(CText(member))}};
    found = written_.emplace(WrittenKey{std::string(name), std::string(member)}, std::move(lower)).first;
  }
  WrittenCall& written = found->second;
  if (list && !written.listed)
    written.listed = AddExternal(written.lower.name.c_str(), written.lower.member.c_str()) == 1;
  known_[KnownSlot(call)] = {&found->first, &written};
  return written.lower;
}

const ExternalEntry& ExternalList::LowerCaseCall(std::string_view name, std::string_view member, bool list) {
  const WrittenView call{name, member};
  const KnownCall& known = known_[KnownSlot(call)];
  if (known.key != nullptr && WrittenEqual::Same(WrittenEqual::View(*known.key), call) &&
      (known.call->listed || !list)) {
    return known.call->lower;
  }
  return LearnCall(name, member, list);
}
