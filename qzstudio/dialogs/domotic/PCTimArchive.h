// The weekly-timer programme of the clock and timer sheet: timers, each with its
// output channels (one WeekTimerRecord each), and the festivity list that the
// channels' masks index. It keeps the tree handles under which the weekly-timer
// page shows its nodes, and it is saved to and loaded from its own binary file.
//
// The file (little-endian, strings in the LASCIIZ form): a 64-byte header text,
// version 101, the timer count, per timer its name, id, reserved value and channel
// count, per channel its name, id, flags, the 28 daily bytes and the four mask words;
// then (version 101 and above) the festivity count and per festivity its name, day
// and month.
#pragma once

#include <cstdint>

#include "commons/records/RecordFault.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "qzstudio/dialogs/domotic/WeekTimerRecord.h"

class BinaryStreamBase;

// A festivity: a dated holiday. Day 1-31 and month 1-12; 0 = not used.
class PCTimFestivity {
 public:
  static constexpr int32_t kMarked = static_cast<int32_t>(0x80000000u);

  void Clear();

  int32_t mark = 0;
  uint32_t ordinal = 0;
  kQC_String name;
  uint8_t day = 0;
  uint8_t month = 0;

  bool IsDated() const { return day != 0 && month != 0; }
};

class PCTimFestivityList : public kQT_ClassPtrList<PCTimFestivity> {
 public:
  bool Add(const PCTimFestivity& festivity);
  void ClearMarks();
  void RemoveUnmarked();
  PCTimFestivity* Find(uint8_t day, uint8_t month) const;
};

// One output channel of a timer.
class PCTimEntry {
 public:
  void Clear();
  // 0 for an index outside 0-127.
  int IsFestivitySelected(int index) const;
  // Nothing for an index outside 0-127.
  void SelectFestivity(int index, int flag);

  uint16_t timerId = 0;
  uint16_t id = 0;
  uint32_t handle = 0;
  kQC_String name;
  WeekTimerRecord programme;
};

// One weekly timer.
class PCTimGroup {
 public:
  void Clear();

  uint16_t id = 0;
  kQC_String name;
  int32_t reserved = 0;
  kQT_ClassPtrList<PCTimEntry> channels;
  uint32_t handle = 0;
};

class PCTimArchive {
 public:
  static constexpr uint16_t kVersion = 101;
  static constexpr int kHeaderSize = 64;
  static constexpr const char* kHeaderText = "Tarvex PCTIM Archive File";
  // The kind of a tree node: root, timer, channel.
  static constexpr char kRoot = 'R';
  static constexpr char kTimer = 'T';
  static constexpr char kChannel = 'C';

  PCTimArchive() = default;
  PCTimArchive(const PCTimArchive&) = default;
  PCTimArchive& operator=(const PCTimArchive&) = default;

  PCTimGroup* AddGroup(const char* name, uint16_t timerId);
  PCTimEntry* AddEntry(PCTimGroup* group, const char* name, uint16_t timerId, uint16_t channelId);
  PCTimGroup* FindGroup(uint16_t timerId) const;
  PCTimEntry* FindEntry(const PCTimGroup* group, uint16_t channelId) const;
  PCTimEntry* FindEntryById(uint16_t timerId, uint16_t channelId) const;
  PCTimGroup* FindGroupByHandle(uint32_t handle) const;
  PCTimEntry* FindEntryByHandle(uint32_t handle) const;
  PCTimGroup* FindGroupOfEntry(uint32_t handle) const;
  // The node kind of a handle ('R', 'T' or 'C'; nothing found: false and `kind`
  // unchanged); the timer and channel go into the optional pair, cleared first.
  bool FindNodeByHandle(uint32_t handle, char& kind, PCTimGroup** group = nullptr, PCTimEntry** entry = nullptr) const;
  // 1 with the ids of the channel with that handle; 0 with both ids 0.
  int GetEntryIds(uint32_t handle, uint16_t& timerId, uint16_t& channelId) const;
  uint32_t GetEntryHandle(uint16_t timerId, uint16_t channelId) const;
  // Puts `days` into bits 7-13 of every channel of the timer (not masked: any other
  // bit of `days` is set as well).
  void SetGroupDays(uint16_t timerId, uint32_t days);
  uint32_t GetGroupDays(uint16_t timerId) const;
  // Sets or clears the enable bit of every channel of the timer.
  void SetGroupEnabled(const PCTimGroup& group, bool on);
  // Festivity `index` of every channel of every timer.
  void SelectFestivityEverywhere(int index, int flag);
  // After removing festivity `removed`: every channel's mask bits above it move down one.
  void RemoveFestivityFromMasks(int removed);
  int32_t GetTimerCount() const { return timers.GetCount(); }
  PCTimGroup* GetTimer(int index) const { return timers.Get(index); }

  // Saves (flag nonzero) or loads the file. A load reads into a scratch archive and
  // takes it only when the whole file was read; a fault leaves this archive as it
  // was. Saves go through a temporary file and a rename. 1 when done; 0 after a
  // fault, which GetLastFault() describes and which is reported through
  // platform::ShowMessage.
  int Serialize(int save, const char* fileName);
  // The file's bytes, and the archive read from them (the same rules as a load).
  void SaveTo(BinaryStreamBase& stream) const;
  int LoadFrom(const char* fileName);
  const RecordFault& GetLastFault() const { return fault_; }

  uint32_t rootHandle = 0;
  kQT_ClassPtrList<PCTimGroup> timers;
  PCTimFestivityList festivities;

 private:
  int Save(const char* fileName);
  void Read(BinaryStreamBase& stream, int32_t size);

  RecordFault fault_;
};
