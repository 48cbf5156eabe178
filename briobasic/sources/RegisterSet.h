// RegisterSet: the core registers r0 to r11 and the pairs r0r1, r2r3, r4r5, r6r7
// as one piece of generated code sees them: the role each may play, which are taken
// and by what, which RPN entry holds each, the value each holds and which were used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "briobasic/sources/expeval/TypedValue.h"

namespace brio {

enum RegisterFlag : uint32_t {
  kRegBusy = 0x01,
  kRegAccumulator = 0x02,
  kRegSecond = 0x04,
  kRegTemporary = 0x08,
  kRegArgument = 0x10,
  kRegUsed = 0x20,
};

enum RegisterContent : uint8_t {
  kContentNone = 0,
  kContentImmediate = 1,
  kContentVariable = 2,
  kContentTemporary = 3,
  kContentAccResult = 4,
  kContentArgument = 5,
  kContentLocal = 6,
  kContentCallPush = 7,
};

enum RegisterId : uint8_t {
  kRegNone = 0,
  kR0 = 1,
  kR1 = 2,
  kR2 = 3,
  kR3 = 4,
  kR4 = 5,
  kR5 = 6,
  kR6 = 7,
  kR7 = 8,
  kR8 = 9,
  kR9 = 10,
  kR10 = 11,
  kR11 = 12,
  kR0R1 = 13,
  kR2R3 = 14,
  kR4R5 = 15,
  kR6R7 = 16,
};

// Allocate's mode: kMindBusy skips registers whose bits are taken.
enum AllocateMode : uint8_t { kMindBusy = 0, kIgnoreBusy = 1 };

struct RegisterEntry {
  uint32_t flags = 0;
  uint8_t id = 0;  // 0: forgotten
  uint32_t busyMask = 0;
  uint8_t width = 0;
  uint8_t content = kContentNone;
  uint8_t level = 0;
  std::string name;
  TypedValue value;
};

class RegisterSet {
 public:
  // Forgets every register, and the room they took.
  void Clear() { std::vector<RegisterEntry>().swap(entries_); }
  bool ResetFromTable();
  void ClearUse();

  const RegisterEntry* FindRegister(uint8_t id) const;
  // "void" for an id no entry has.
  const char* RegisterName(uint8_t id) const;
  bool IsAccumulatorClass(uint8_t id) const { return HasFlag(id, kRegAccumulator); }
  bool IsSecondClass(uint8_t id) const { return HasFlag(id, kRegSecond); }
  bool IsTemporaryClass(uint8_t id) const { return HasFlag(id, kRegTemporary); }
  bool IsFree(const RegisterEntry& entry) const { return (entry.busyMask & busyMask_) == 0; }

  // The first register of all `classBits` with no content, at least `minWidth` wide
  // (32-bit ones before the pairs) and, in kMindBusy, free; 0 when none fits.
  uint8_t Allocate(uint8_t minWidth, uint8_t content, uint8_t level, uint32_t classBits, uint8_t mode);
  // Frees the register (its used flag stays) and zeroes `id`; false for no such id.
  bool Release(uint8_t& id);
  // Every register with this content leaves the set for good.
  void ForgetByContent(uint8_t content);

  bool SetLevel(uint8_t id, uint8_t level);
  bool SetValue(uint8_t id, const TypedValue& value);
  bool SetContent(uint8_t id, uint8_t content);
  uint8_t GetLevel(uint8_t id) const;
  uint8_t FirstAccumulator() const;
  // The used registers' names joined by ",".
  std::string UsedRegisterNames() const;
  // Adds the other set's used flags (and with busy also its busy flags and contents);
  // false (an internal error) when the sets differ in size.
  bool MergeUsed(const RegisterSet& other);
  bool MergeBusyAndUsed(const RegisterSet& other);

  uint32_t GetBusyMask() const { return busyMask_; }
  std::size_t GetCount() const { return entries_.size(); }
  const std::vector<RegisterEntry>& GetEntries() const { return entries_; }

 private:
  RegisterEntry* Find(uint8_t id);
  bool HasFlag(uint8_t id, uint32_t flag) const;
  bool Merge(const RegisterSet& other, bool busy);

  std::vector<RegisterEntry> entries_;
  uint32_t busyMask_ = 0;
};

const char* ContentKindName(uint8_t content);
// The register table's name of `id` (r0 to r11, r0r1 to r6r7); "void" for any other.
const char* RegisterTableName(uint8_t id);
// The width in bits of register `id`; 0 for none.
uint8_t RegisterTableWidth(uint8_t id);

}  // namespace brio
