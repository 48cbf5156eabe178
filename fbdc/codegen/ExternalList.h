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

  ExternalList() = default;
  // A copy would keep the known calls of the list it was made from.
  ExternalList(const ExternalList&) = delete;
  ExternalList& operator=(const ExternalList&) = delete;

  int Create(uint16_t capacity = kCapacity) {
    routineCount_ = 0;
    ForgetWritten();
    return list_.Create(capacity);
  }
  void Clear() {
    routineCount_ = 0;
    ForgetWritten();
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
    // Whether the two are the same call, compared in line (in ExternalList.cpp, the only
    // place calls are compared).
    static bool Same(WrittenView a, WrittenView b);
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return Same(View(a), View(b));
    }
  };

  // A routine not listed by AddRoutine before: listed, and known by its name's address
  // afterwards. Out of line, so that a routine met before takes none of its work.
  [[gnu::noinline]] int ListRoutine(const char* routine);
  // A call as it was met last in its slot (see known_).
  struct KnownCall {
    const WrittenKey* key = nullptr;  // null: the slot is free
    WrittenCall* call = nullptr;
  };

  // The slot of known_ a call is kept in, by the top bits of its hash.
  static std::size_t KnownSlot(const WrittenView& call);
  // LowerCaseCall for a call not known, or to be listed first: the call found in the map
  // (at its first call, its lower-case names made and kept), listed when asked, and
  // known afterwards. Out of line, so that a call known before takes none of its work.
  [[gnu::noinline]] const ExternalEntry& LearnCall(std::string_view name, std::string_view member, bool list);
  void ForgetWritten() {
    written_.clear();
    known_.fill({});
  }

  KeyedList<ExternalEntry> list_;
  std::unordered_map<WrittenKey, WrittenCall, WrittenHash, WrittenEqual> written_;
  // The calls of written_ met last, by the top bits of their hash: a sheet calls the
  // members of a few classes, each many times, and such a call is found here with one
  // comparison of its names, not through the map.
  static constexpr int kKnownBits = 6;
  std::array<KnownCall, std::size_t{1} << kKnownBits> known_{};
  // The names of the routines AddRoutine listed, as long as there is room for them.
  std::array<const char*, 16> routines_{};
  uint8_t routineCount_ = 0;
};
