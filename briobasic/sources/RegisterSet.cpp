/*
 * Tracks which core registers a piece of generated code holds and has used. A set is filled from a
 * fixed table; Allocate marks an entry as taken and Release gives it back but keeps its used flag.
 * The busy mask has one bit for each core register, shared by the single registers and the pairs,
 * which is how a pair and its halves can exclude each other although they are separate entries.
 * Merges carry the flags from one set to another, matching entries by position.
 */
#include "briobasic/sources/RegisterSet.h"

#include <iterator>

#include "briobasic/sources/BasicMessages.h"

namespace brio {
namespace {

struct RegisterRow {
  const char* name;
  uint8_t width;
  uint32_t classBits;
  uint32_t busyMask;
};

// Row order matters: a row's position plus one is its RegisterId, and Allocate takes the first
// fit. A pair's mask joins those of its halves: r4r5 has 0x010 | 0x020 = 0x030.
constexpr RegisterRow kRegisterTable[] = {
    {"r0", 32, kRegAccumulator | kRegArgument, 0x001},
    {"r1", 32, kRegSecond | kRegArgument, 0x002},
    {"r2", 32, kRegArgument, 0x004},
    {"r3", 32, kRegArgument, 0x008},
    {"r4", 32, kRegTemporary, 0x010},
    {"r5", 32, kRegTemporary, 0x020},
    {"r6", 32, kRegTemporary, 0x040},
    {"r7", 32, kRegTemporary, 0x080},
    {"r8", 32, kRegTemporary, 0x100},
    {"r9", 32, kRegTemporary, 0x200},
    {"r10", 32, kRegTemporary, 0x400},
    {"r11", 32, kRegTemporary, 0x800},
    {"r0r1", 64, kRegAccumulator | kRegArgument, 0x003},
    {"r2r3", 64, kRegSecond | kRegArgument, 0x00C},
    {"r4r5", 64, kRegSecond, 0x030},
    {"r6r7", 64, kRegSecond, 0x0C0},
};

}  // namespace

bool RegisterSet::ResetFromTable() {
  entries_.clear();
  entries_.reserve(std::size(kRegisterTable));
  busyMask_ = 0;
  uint8_t id = 1;
  for (const RegisterRow& row : kRegisterTable) {
    RegisterEntry entry;
    entry.flags = row.classBits;
    entry.id = id++;
    entry.busyMask = row.busyMask;
    entry.width = row.width;
    entry.name = row.name;
    entries_.push_back(std::move(entry));
  }
  return true;
}

// Levels and values stay; content and the busy mask are what Allocate tests.
void RegisterSet::ClearUse() {
  for (RegisterEntry& e : entries_) {
    e.content = kContentNone;
    e.flags &= ~(kRegBusy | kRegUsed);
  }
  busyMask_ = 0;
}

RegisterEntry* RegisterSet::Find(uint8_t id) {
  for (RegisterEntry& e : entries_) {
    // Forgotten entries have id 0, so asking for 0 must not match one of them.
    if (e.id == id && id != 0) return &e;
  }
  return nullptr;
}

const RegisterEntry* RegisterSet::FindRegister(uint8_t id) const { return const_cast<RegisterSet*>(this)->Find(id); }

const char* RegisterSet::RegisterName(uint8_t id) const {
  const RegisterEntry* e = FindRegister(id);
  return e ? e->name.c_str() : "void";
}

bool RegisterSet::HasFlag(uint8_t id, uint32_t flag) const {
  const RegisterEntry* e = FindRegister(id);
  return e && (e->flags & flag) != 0;
}

uint8_t RegisterSet::Allocate(uint8_t minWidth, uint8_t content, uint8_t level, uint32_t classBits, uint8_t mode) {
  for (RegisterEntry& e : entries_) {
    // All class bits must be present: a request for kRegAccumulator with width 64 passes over r0
    // and reaches r0r1.
    if (e.id == 0 || (e.flags & classBits) != classBits || e.content != kContentNone || e.width < minWidth) continue;
    // Content covers only the entry itself; the mask catches overlaps. With r5 taken, r4r5 has no
    // content, but 0x030 & 0x020 is not zero, so it is skipped.
    if (mode == kMindBusy && !IsFree(e)) continue;
    e.content = content;
    e.level = level;
    e.flags |= kRegBusy | kRegUsed;
    busyMask_ |= e.busyMask;
    return e.id;
  }
  return kRegNone;
}

bool RegisterSet::Release(uint8_t& id) {
  RegisterEntry* e = Find(id);
  if (!e) return false;
  e->content = kContentNone;
  e->flags &= ~kRegBusy;
  busyMask_ &= ~e->busyMask;
  // With the caller's id cleared, a second Release through it returns false and cannot free a
  // later holder's register.
  id = kRegNone;
  return true;
}

void RegisterSet::ForgetByContent(uint8_t content) {
  for (RegisterEntry& e : entries_) {
    // The blank entry keeps its position, so the set can still be merged. Its bits stay in the
    // busy mask, which keeps overlapping registers out of reach in kMindBusy.
    if (content != kContentNone && e.content == content) e = RegisterEntry{};
  }
}

bool RegisterSet::SetLevel(uint8_t id, uint8_t level) {
  RegisterEntry* e = Find(id);
  if (e) e->level = level;
  return e != nullptr;
}

bool RegisterSet::SetValue(uint8_t id, const TypedValue& value) {
  RegisterEntry* e = Find(id);
  if (e) e->value = value;
  return e != nullptr;
}

bool RegisterSet::SetContent(uint8_t id, uint8_t content) {
  RegisterEntry* e = Find(id);
  if (e) e->content = content;
  return e != nullptr;
}

uint8_t RegisterSet::GetLevel(uint8_t id) const {
  const RegisterEntry* e = FindRegister(id);
  return e ? e->level : 0;
}

// Ignores whether the register is taken; a freshly filled set gives r0.
uint8_t RegisterSet::FirstAccumulator() const {
  for (const RegisterEntry& e : entries_) {
    if (e.id != 0 && (e.flags & kRegAccumulator)) return e.id;
  }
  return kRegNone;
}

std::string RegisterSet::UsedRegisterNames() const {
  std::string names;
  for (const RegisterEntry& e : entries_) {
    // A forgotten entry has lost its flags, so it is not named even if it was used before.
    if (!(e.flags & kRegUsed)) continue;
    if (!names.empty()) names += ',';
    names += e.name;
  }
  return names;
}

bool RegisterSet::Merge(const RegisterSet& other, bool busy) {
  if (entries_.size() != other.entries_.size()) {
    RaiseBasicError(kInternalErrorCode, "regset", __LINE__);
    return false;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const RegisterEntry& from = other.entries_[i];
    RegisterEntry& to = entries_[i];
    // The level and value of the target entry are left as they were; only busy state and content
    // come across.
    if (busy && (from.flags & kRegBusy)) {
      to.flags |= kRegBusy;
      to.content = from.content;
      busyMask_ |= from.busyMask;
    }
    if (from.flags & kRegUsed) to.flags |= kRegUsed;
  }
  return true;
}

bool RegisterSet::MergeUsed(const RegisterSet& other) { return Merge(other, false); }
bool RegisterSet::MergeBusyAndUsed(const RegisterSet& other) { return Merge(other, true); }

const char* RegisterTableName(uint8_t id) {
  // Ids start at 1, so id 13 reads row 12, r0r1.
  return id >= 1 && id <= std::size(kRegisterTable) ? kRegisterTable[id - 1].name : "void";
}

uint8_t RegisterTableWidth(uint8_t id) {
  return id >= 1 && id <= std::size(kRegisterTable) ? kRegisterTable[id - 1].width : 0;
}

const char* ContentKindName(uint8_t content) {
  static constexpr const char* kNames[] = {"Imm Value", "Variable", "Tmp Value",        "Acc Result",
                                           "Argument",  "Loc Var",  "Call Push Tmp Var"};
  // Names start at content 1, so kContentNone gives the fallback text.
  return content >= 1 && content <= 7 ? kNames[content - 1] : "?content?";
}

}  // namespace brio
