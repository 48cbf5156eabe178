/*
 * Keeps the timers, their channels and the festivity list, answers searches by id or by tree
 * handle, edits flags and mask bits across channels, and writes or reads the programme as one
 * binary file. SaveTo and Read must agree field by field, since the format carries no field tags.
 * Serialize picks the direction: Save writes to a temporary file and commits it, while LoadFrom
 * fills a scratch archive and takes it over at the end. Faults caught in those two go into fault_,
 * which Serialize then shows.
 */
#include "qzstudio/dialogs/domotic/PCTimArchive.h"

#include <cstring>

#include "commons/streams/BinaryStreamBase.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/SaveFile.h"

namespace {

constexpr int kMaskWords = 4;
constexpr int kDailyBytes = 28;
// The fewest bytes a timer, a channel and a festivity take in the file (empty names).
constexpr int32_t kLeastTimer = 1 + 2 + 4 + 2;
// Comes to 51 bytes: name 1, id 2, flags 4, daily bytes 28, mask words 16. It has to follow what
// SaveTo writes; a larger value would refuse valid files.
constexpr int32_t kLeastChannel = 1 + 2 + 4 + kDailyBytes + 4 * kMaskWords;
constexpr int32_t kLeastFestivity = 1 + 1 + 1;

// Throws the read fault when `count` records of `least` bytes cannot fit what is left.
void CheckCount(const BinaryStreamBase& stream, int32_t size, uint16_t count, int32_t least, const char* what) {
  // Stops a bad count before its loop starts: 300 channels need at least 15300 bytes, so with 1000
  // left the read ends here.
  const int32_t left = size - stream.Tell();
  if (static_cast<int64_t>(count) * least <= left) return;
  throw RecordFault{static_cast<std::size_t>(stream.Tell()), stream.record,
                    platform::Format("%u %s cannot fit the %ld bytes left", count, what, left)};
}

}  // namespace

// ------------------------------------------------------------------ records

void PCTimFestivity::Clear() { *this = PCTimFestivity{}; }

bool PCTimFestivityList::Add(const PCTimFestivity& festivity) {
  PCTimFestivity copy = festivity;
  return AddItem(&copy, 1) == 0;
}

void PCTimFestivityList::ClearMarks() {
  for (int i = 0; i < GetCount(); ++i) Get(i)->mark = 0;
}

void PCTimFestivityList::RemoveUnmarked() {
  // Runs from the end because a removal moves the later items down; going up, the item after a
  // removed one would be passed over.
  for (int i = GetCount() - 1; i >= 0; --i) {
    if ((Get(i)->mark & PCTimFestivity::kMarked) == 0) Remove(i);
  }
}

// Gives the first match. Find(0, 0) would give the first unused festivity, so Merge and
// TakeControllerTable leave out undated ones beforehand.
PCTimFestivity* PCTimFestivityList::Find(uint8_t day, uint8_t month) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i)->day == day && Get(i)->month == month) return Get(i);
  }
  return nullptr;
}

void PCTimEntry::Clear() {
  name = "";
  id = 0;
  handle = 0;
  programme = WeekTimerRecord{};
}

int PCTimEntry::IsFestivitySelected(int index) const {
  if (index < 0 || index >= WeekTimerRecord::kFestivities) return 0;
  // Index 37 is bit 5 of mask word 1.
  return (programme.MaskWord(index / 32) >> (index % 32)) & 1u;
}

void PCTimEntry::SelectFestivity(int index, int flag) {
  if (index < 0 || index >= WeekTimerRecord::kFestivities) return;
  const uint32_t bit = 1u << (index % 32);
  const uint32_t word = programme.MaskWord(index / 32);
  programme.SetMaskWord(index / 32, flag ? word | bit : word & ~bit);
}

void PCTimGroup::Clear() {
  reserved = 0;
  name.Free();
  handle = 0;
  channels.RemoveAllItems();
}

// ------------------------------------------------------------------ lookups

PCTimGroup* PCTimArchive::AddGroup(const char* name, uint16_t timerId) {
  PCTimGroup group;
  group.name = name;
  group.id = timerId;
  timers.AddItem(&group, 1);
  // Looks the timer up by id, so if the id was already present the earlier timer is returned.
  // AddEntry does the same for channels.
  return FindGroup(timerId);
}

PCTimEntry* PCTimArchive::AddEntry(PCTimGroup* group, const char* name, uint16_t timerId, uint16_t channelId) {
  if (!group) return nullptr;
  PCTimEntry entry;
  entry.name = name;
  // Should equal group->id: FindGroupOfEntry finds the owner only when the two agree.
  entry.timerId = timerId;
  entry.id = channelId;
  group->channels.AddItem(&entry, 1);
  return FindEntry(group, channelId);
}

PCTimGroup* PCTimArchive::FindGroup(uint16_t timerId) const {
  for (int i = 0; i < timers.GetCount(); ++i) {
    if (timers.Get(i)->id == timerId) return timers.Get(i);
  }
  return nullptr;
}

PCTimEntry* PCTimArchive::FindEntry(const PCTimGroup* group, uint16_t channelId) const {
  if (!group) return nullptr;
  for (int i = 0; i < group->channels.GetCount(); ++i) {
    if (group->channels.Get(i)->id == channelId) return group->channels.Get(i);
  }
  return nullptr;
}

// Goes on after a timer without the channel, so a channel is also found under a second timer of
// the same id. FindGroup followed by FindEntry would stop at the first such timer.
PCTimEntry* PCTimArchive::FindEntryById(uint16_t timerId, uint16_t channelId) const {
  for (int i = 0; i < timers.GetCount(); ++i) {
    if (timers.Get(i)->id != timerId) continue;
    if (PCTimEntry* entry = FindEntry(timers.Get(i), channelId)) return entry;
  }
  return nullptr;
}

// Handles are 0 until timer_tree::Build sets them, so a search for 0 gives the first timer that
// has no node.
PCTimGroup* PCTimArchive::FindGroupByHandle(uint32_t handle) const {
  for (int i = 0; i < timers.GetCount(); ++i) {
    if (timers.Get(i)->handle == handle) return timers.Get(i);
  }
  return nullptr;
}

PCTimEntry* PCTimArchive::FindEntryByHandle(uint32_t handle) const {
  for (int i = 0; i < timers.GetCount(); ++i) {
    const PCTimGroup* group = timers.Get(i);
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      if (group->channels.Get(j)->handle == handle) return group->channels.Get(j);
    }
  }
  return nullptr;
}

PCTimGroup* PCTimArchive::FindGroupOfEntry(uint32_t handle) const {
  for (int i = 0; i < timers.GetCount(); ++i) {
    PCTimGroup* group = timers.Get(i);
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      const PCTimEntry* entry = group->channels.Get(j);
      if (entry->handle == handle && entry->timerId == group->id) return group;
    }
  }
  return nullptr;
}

// The order decides when handles coincide: in an archive for which no tree was built they are all
// 0, and handle 0 is then reported as the root.
bool PCTimArchive::FindNodeByHandle(uint32_t handle, char& kind, PCTimGroup** group, PCTimEntry** entry) const {
  if (group) *group = nullptr;
  if (entry) *entry = nullptr;
  if (handle == rootHandle) {
    kind = kRoot;
    return true;
  }
  if (PCTimGroup* found = FindGroupByHandle(handle)) {
    kind = kTimer;
    if (group) *group = found;
    return true;
  }
  PCTimEntry* channel = FindEntryByHandle(handle);
  if (!channel) return false;
  kind = kChannel;
  if (group) *group = FindGroupOfEntry(handle);
  if (entry) *entry = channel;
  return true;
}

int PCTimArchive::GetEntryIds(uint32_t handle, uint16_t& timerId, uint16_t& channelId) const {
  const PCTimEntry* entry = FindEntryByHandle(handle);
  timerId = entry ? entry->timerId : 0;
  channelId = entry ? entry->id : 0;
  return entry ? 1 : 0;
}

uint32_t PCTimArchive::GetEntryHandle(uint16_t timerId, uint16_t channelId) const {
  const PCTimEntry* entry = FindEntryById(timerId, channelId);
  // 0 means either no such channel or one without a tree node.
  return entry ? entry->handle : 0;
}

void PCTimArchive::SetGroupDays(uint16_t timerId, uint32_t days) {
  for (int i = 0; i < timers.GetCount(); ++i) {
    const PCTimGroup* group = timers.Get(i);
    if (group->id != timerId) continue;
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      WeekTimerRecord& record = group->channels.Get(j)->programme;
      // Clearing the day bits first makes `days` replace the old choice instead of adding to it;
      // flags outside kDayBits are not cleared.
      record.SetFlags((record.Flags() & ~WeekTimerRecord::kDayBits) | days);
    }
  }
}

// The first channel speaks for the timer, which is exact as long as its channels share the same
// days, as SetGroupDays leaves them. An unknown timer, one without channels and one with no day
// chosen all give 0.
uint32_t PCTimArchive::GetGroupDays(uint16_t timerId) const {
  const PCTimGroup* group = FindGroup(timerId);
  if (!group || group->channels.GetCount() == 0) return 0;
  return group->channels.Get(0)->programme.Flags() & WeekTimerRecord::kDayBits;
}

void PCTimArchive::SetGroupEnabled(const PCTimGroup& group, bool on) {
  for (int j = 0; j < group.channels.GetCount(); ++j) {
    WeekTimerRecord& record = group.channels.Get(j)->programme;
    const uint32_t flags = record.Flags();
    record.SetFlags(on ? flags | WeekTimerRecord::kEnabled : flags & ~WeekTimerRecord::kEnabled);
  }
}

void PCTimArchive::SelectFestivityEverywhere(int index, int flag) {
  for (int i = 0; i < timers.GetCount(); ++i) {
    const PCTimGroup* group = timers.Get(i);
    for (int j = 0; j < group->channels.GetCount(); ++j) group->channels.Get(j)->SelectFestivity(index, flag);
  }
}

void PCTimArchive::RemoveFestivityFromMasks(int removed) {
  if (removed < 0 || removed >= WeekTimerRecord::kFestivities) return;
  for (int i = 0; i < timers.GetCount(); ++i) {
    const PCTimGroup* group = timers.Get(i);
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      PCTimEntry* entry = group->channels.Get(j);
      // Has to run upwards, since each bit is copied from the one above before that one is
      // overwritten. With bits 1, 3 and 5 set and 2 removed, bits 1, 2 and 4 remain. The last bit
      // has no successor and takes 0; going down, that 0 would spread over the whole range.
      for (int k = removed; k < WeekTimerRecord::kFestivities; ++k) {
        entry->SelectFestivity(k, k + 1 < WeekTimerRecord::kFestivities ? entry->IsFestivitySelected(k + 1) : 0);
      }
    }
  }
}

// ------------------------------------------------------------------ the file

int PCTimArchive::Serialize(int save, const char* fileName) {
  // Drops the fault of an earlier call, so that after a success GetLastFault does not describe it.
  fault_ = RecordFault{};
  const int done = save ? Save(fileName) : LoadFrom(fileName);
  if (!done) platform::ShowMessage("Weekly timers", platform::Format("%s: %s", fileName, fault_.Message().c_str()));
  return done;
}

void PCTimArchive::SaveTo(BinaryStreamBase& stream) const {
  // The text takes 25 bytes and its ending 4; the other 35 stay zero, so the version starts at
  // byte 64.
  unsigned char header[kHeaderSize] = {};
  std::memcpy(header, kHeaderText, std::strlen(kHeaderText));
  std::memcpy(header + std::strlen(kHeaderText), "\r\n\x1A$", 4);
  stream.WriteBytes(header, kHeaderSize);
  stream << kVersion << static_cast<uint16_t>(timers.GetCount());
  for (int i = 0; i < timers.GetCount(); ++i) {
    const PCTimGroup* group = timers.Get(i);
    stream.WriteString(group->name);
    stream << group->id << group->reserved << static_cast<uint16_t>(group->channels.GetCount());
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      const PCTimEntry* entry = group->channels.Get(j);
      stream.WriteString(entry->name);
      // timerId and the tree handles are not written: Read takes the first from the timer, and
      // timer_tree::Build makes the handles anew.
      stream << entry->id << entry->programme.Flags();
      stream.WriteBytes(entry->programme.bytes.data() + WeekTimerRecord::kDaysAt, kDailyBytes);
      for (int w = 0; w < kMaskWords; ++w) stream << entry->programme.MaskWord(w);
    }
  }
  stream << static_cast<uint16_t>(festivities.GetCount());
  for (int i = 0; i < festivities.GetCount(); ++i) {
    const PCTimFestivity* festivity = festivities.Get(i);
    stream.WriteString(festivity->name);
    stream << festivity->day << festivity->month;
  }
}

int PCTimArchive::Save(const char* fileName) {
  platform::SaveFile file(fileName ? fileName : "");
  if (!file.Begin()) {
    fault_ = {0, "weekly-timer archive", "the folder refuses a new file"};
    return 0;
  }
  BinaryStreamBase stream;
  try {
    stream.Open(file.TempPath().c_str(), BinaryStreamBase::kWrite);
    stream.record = "weekly-timer archive";
    SaveTo(stream);
    // Must come before Commit, which would otherwise replace the old file while the new one is
    // still open.
    stream.Close();
  } catch (const BinaryStreamBaseFileError& error) {
    // Leaving without Commit keeps the old file in place.
    fault_ = stream.FaultOf(error);
    return 0;
  }
  if (file.Commit()) return 1;
  fault_ = {0, "weekly-timer archive", "the saved file could not replace the old one"};
  return 0;
}

int PCTimArchive::LoadFrom(const char* fileName) {
  BinaryStreamBase stream;
  PCTimArchive scratch;
  try {
    stream.Open(fileName ? fileName : "", BinaryStreamBase::kRead);
    stream.record = "weekly-timer archive header";
    // The position at the end is the file size that CheckCount measures against; the second Seek
    // returns to the header for Read.
    const int32_t size = stream.Seek(0, BinaryStreamBase::kFromEnd);
    stream.Seek(0, 0);
    scratch.Read(stream, size);
  } catch (const BinaryStreamBaseFileError& error) {
    fault_ = stream.FaultOf(error);
    return 0;
  } catch (const RecordFault& fault) {
    fault_ = fault;
    return 0;
  }
  // Reached only after a complete read. The loaded timers and channels have handle 0 and
  // rootHandle is left alone, so the tree must be built again before searches by handle work.
  timers = scratch.timers;
  festivities = scratch.festivities;
  return 1;
}

void PCTimArchive::Read(BinaryStreamBase& stream, int32_t size) {
  unsigned char header[kHeaderSize];
  stream.ReadBytes(header, kHeaderSize);
  uint16_t version = 0;
  uint16_t timerCount = 0;
  stream >> version >> timerCount;
  CheckCount(stream, size, timerCount, kLeastTimer, "timers");
  for (uint16_t i = 0; i < timerCount; ++i) {
    stream.record = platform::Format("timer %u", i + 1u);
    PCTimGroup group;
    stream.ReadString(group.name);
    uint16_t channelCount = 0;
    stream >> group.id >> group.reserved >> channelCount;
    CheckCount(stream, size, channelCount, kLeastChannel, "channels");
    for (uint16_t j = 0; j < channelCount; ++j) {
      // Set before each record so that a fault names its place, counted from 1, as in "timer 2,
      // channel 3".
      stream.record = platform::Format("timer %u, channel %u", i + 1u, j + 1u);
      PCTimEntry entry;
      stream.ReadString(entry.name);
      uint32_t flags = 0;
      stream >> entry.id >> flags;
      entry.timerId = group.id;
      entry.programme.SetFlags(flags);
      stream.ReadBytes(entry.programme.bytes.data() + WeekTimerRecord::kDaysAt, kDailyBytes);
      for (int w = 0; w < kMaskWords; ++w) {
        uint32_t word = 0;
        stream >> word;
        entry.programme.SetMaskWord(w, word);
      }
      group.channels.AddItem(&entry, 1);
    }
    timers.AddItem(&group, 1);
  }
  // Files up to version 100 end here; the festivity list stays empty and LoadFrom then replaces
  // the current one with it. Versions above 101 are read like 101.
  if (version <= 100) return;
  stream.record = "festivities";
  uint16_t festivityCount = 0;
  stream >> festivityCount;
  CheckCount(stream, size, festivityCount, kLeastFestivity, "festivities");
  for (uint16_t i = 0; i < festivityCount; ++i) {
    stream.record = platform::Format("festivity %u", i + 1u);
    PCTimFestivity festivity;
    stream.ReadString(festivity.name);
    stream >> festivity.day >> festivity.month;
    festivities.Add(festivity);
  }
}
