// The routines a sheet's code calls, each declared once as an external symbol of the
// file: (name, member) pairs keyed by their label text "__<name>_<member>".
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "commons/archive/KeyedList.h"

struct ExternalEntry {
  std::string name;
  std::string member;
};

class ExternalList {
 public:
  static constexpr uint16_t kCapacity = 3600;

  int Create(uint16_t capacity = kCapacity) {
    routineCount_ = 0;
    written_.clear();
    return list_.Create(capacity);
  }
  void Clear() {
    routineCount_ = 0;
    written_.clear();
    list_.Clear();
  }
  // 1 when the external is listed afterwards (found or added); 0 with internal
  // error -2 (source "externals") when it cannot be added.
  int AddExternal(const char* name, const char* member);
  // The same for a runtime routine (no member) whose name is a text that never changes
  // (a string literal): a routine listed before is known by the address of its name,
  // without its label being built and looked up again.
  int AddRoutine(const char* routine) {
    const auto known = routines_.begin() + routineCount_;
    return std::find(routines_.begin(), known, routine) != known ? 1 : ListRoutine(routine);
  }
  // The names of a call of `name`'s `member` (empty: none) as written, in any case, put in
  // lower case as the runtime's routines are named (each up to a NUL character, as a C
  // text ends): made at the first such call and kept with the list. With `list` the call
  // is listed too (AddExternal), once it could be.
  const ExternalEntry& LowerCaseCall(std::string_view name, std::string_view member, bool list);
  uint16_t GetCount() const { return list_.GetCount(); }
  const ExternalEntry* GetItem(uint16_t index) const { return list_.GetAt(index); }
  const ExternalEntry* Find(const char* label) const { return list_.FindText(label); }

 private:
  // A call as written, and its lower-case names.
  struct WrittenView {
    std::string_view name;
    std::string_view member;
  };
  struct WrittenKey {
    std::string name;
    std::string member;
  };
  struct WrittenCall {
    ExternalEntry lower;
    bool listed = false;
  };
  struct WrittenHash {
    using is_transparent = void;
    std::size_t operator()(WrittenView call) const;
    std::size_t operator()(const WrittenKey& call) const { return (*this)(WrittenView{call.name, call.member}); }
  };
  struct WrittenEqual {
    using is_transparent = void;
    static WrittenView View(WrittenView call) { return call; }
    static WrittenView View(const WrittenKey& call) { return {call.name, call.member}; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a).name == View(b).name && View(a).member == View(b).member;
    }
  };

  // A routine not listed by AddRoutine before: listed, and known by its name's address
  // afterwards. Out of line, so that a routine met before takes none of its work.
  [[gnu::noinline]] int ListRoutine(const char* routine);
  // The first call of `name`'s `member`: its lower-case names made and kept. Out of line,
  // so that a call met before takes none of its work.
  [[gnu::noinline]] WrittenCall& Write(std::string_view name, std::string_view member);

  KeyedList<ExternalEntry> list_;
  std::unordered_map<WrittenKey, WrittenCall, WrittenHash, WrittenEqual> written_;
  // The names of the routines AddRoutine listed, as long as there is room for them.
  std::array<const char*, 16> routines_{};
  uint8_t routineCount_ = 0;
};
