/*
 * Moves watch tables and watch values between a WatchManager and the controller through the
 * installed request layer. An upload builds the table under the entries lock, dumps it to the
 * output and then sends lock, write and unlock requests with that lock released. A read fetches a
 * packet in blocks, and the distribution turns its bytes into texts for the value model. The
 * layout number ties these together: an upload records the layout its table was built under, and
 * the distribution hands out values only while the caller's layout still equals the manager's.
 */
#include "qzstudio/watches/WatchData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "commons/vars/dynwatch.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchValueText.h"

namespace {

constexpr const char* kSource = "WatchData.cpp";
constexpr int kTries = 3;
constexpr uint8_t kAnimationArea = 0x80;
constexpr int kDumpEvery = 20;

std::atomic<WatchValueModel*> watchWindow{nullptr};
// Held while a post is on its way, so that a view going away waits for it.
std::mutex debugViewMutex;
platform::MessageSink* debugView = nullptr;
std::atomic<int> animationReads{0};

// Asked anew at each call, so a disconnect that begins while a request is running is noticed as
// soon as that request returns.
bool Disconnecting() { return GetPLCStatus().disconnecting.load() == 1; }

// The encoded table beside its decoded records: record i describes the bytes from i *
// kWatchRecordSize on, which Dump relies on.
struct WitTable {
  std::vector<uint8_t> bytes;
  std::vector<WatchTableRecord> records;
};

// The buffers are sized for one record per entry and then cut to what was really written, so the
// vector sizes are the true table size. The caller holds the entries lock; otherwise the count
// taken here could be out of date when the table is built.
WitTable BuildTable(WatchManager& manager) {
  const int entries = manager.GetEntries().GetCount();
  WitTable table;
  table.bytes.resize(static_cast<std::size_t>(entries) * kWatchRecordSize);
  table.records.resize(static_cast<std::size_t>(entries));
  uint32_t written = 0;
  int count = 0;
  BuildWatchTable(manager, table.bytes.data(), static_cast<uint32_t>(table.bytes.size()), &written,
                  table.records.data(), &count, entries);
  table.bytes.resize(written);
  table.records.resize(static_cast<std::size_t>(count));
  return table;
}

// The index is one-based and also serves as the entry id for the cross-link line, while the entry
// itself is looked up by sheet and instance. Both lookups go to the manager, so the caller must
// hold the entries lock.
void DumpRecord(WatchManager& manager, int index, const WatchTableRecord& r, const uint8_t* bytes) {
  const int16_t sheet = r.sheet;  // the packed fields by value
  const uint16_t instance = r.instance;
  const uint16_t byteOffset = r.mappedByteOffset;
  const WatchEntry* entry = manager.FindEntryByKeys(sheet, instance);
  const char* kind = !entry ? "*ERR*" : entry->hook ? "HOOK" : "TABLE";
  std::string text = platform::Format(
      "Entry %3d: [%s] Flags=%d Sheet=%d(%s) Inst=%d(%s,%s,%s) WUC=%d DT=%d Ofs/Bit=(%d,%d)\n", index, kind, r.flags,
      sheet, "?name?", instance, "", "", "?address?", r.offset, r.type, byteOffset, r.mappedBit);
  if (entry) {
    text += "           Entry is correctly associated to watch table\n";
    text += platform::Format("           Data should be present in incoming packet at %d,%d HOOK=%d\n",
                             entry->watchOffset, entry->watchBit, entry->hook);
  } else {
    text += "           CAN'T LOCATE ANY WATCH RELATED TO THIS ENTRY\n";
  }
  text += manager.FindEntryById(static_cast<int16_t>(index)) ? "           Cross-link is OK\n"
                                                             : "           CAN'T LOCATE ANY CROSS-LINK\n";
  text += "           ";
  for (uint32_t i = 0; i < kWatchRecordSize; ++i) text += platform::Format("%02XH ", bytes[i]);
  text += "\n";
  OutputWrite('B', text.c_str());
}

void Dump(WatchManager& manager, int animation, const WitTable& table) {
  OutputWrite('B', animation ? "Dumping WIT Data (ANIMATION)\n" : "Dumping WIT Data (WATCHES)\n");
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    DumpRecord(manager, static_cast<int>(i + 1), table.records[i], table.bytes.data() + i * kWatchRecordSize);
  }
  OutputWrite('B', "\n");
}

// Quit means that a disconnect was seen. Upload answers 0 for it, as it does for a finished
// upload.
enum class Step { Done, Failed, Quit };

// Up to three tries of one request; a failure is tracked and reported while no
// disconnect is under way.
template <class Fill>
Step TryThreeTimes(uint8_t command, const char* failure, Fill fill) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    // Built anew for each try, because Control takes the request by reference and can write into
    // it, as it does with readTag.
    tagPLCLINK request = MakePlcRequest(command);
    fill(request);
    const int result = GetPlcRequestLayer().Control(request, nullptr, nullptr);
    if (result != 0 && !Disconnecting()) {
      TrackCommunicationErrors(result, kSource, __LINE__);
      OutputWrite('B', failure);
    }
    // Tested after a successful request too, so Quit takes precedence over Done and the next step
    // of the upload is not sent once a disconnect has begun.
    if (Disconnecting()) {
      TraceWrite('B', "PLCControl_SetWitData: QUITTING\n");
      return Step::Quit;
    }
    if (result == 0) return Step::Done;
  }
  return Step::Failed;
}

// The steps go out in the order lock (22), write (24), unlock (23), and one that fails all its
// tries ends the upload. Since Quit also gives 0, a caller must look at the disconnect flag before
// it takes 0 to mean that the table arrived.
int Upload(const WitTable& table, int animation) {
  const auto none = [](tagPLCLINK&) {};
  TraceWrite('B', "PLCControl_SetWitData: Locking\n");
  Step step = TryThreeTimes(22, "Failure performing watch locking\n", none);
  if (step == Step::Quit) return 0;
  if (step == Step::Failed) {
    OutputWrite('B', "Watch locking failure\n");
    return codes::kNoAnswer;
  }
  TraceWrite('B', "PLCControl_SetWitData: Setting\n");
  // The table is const here, so the request points at a copy of its bytes. The copy has to outlive
  // all the tries, not just the first.
  std::vector<uint8_t> bytes = table.bytes;
  step = TryThreeTimes(24, "Failure setting watch data\n", [&](tagPLCLINK& r) {
    r.buffer = bytes.data();
    // The count is in records, not bytes: a table of three entries goes out with count 3.
    r.count = static_cast<int16_t>(table.records.size());
    r.area = animation ? kAnimationArea : 0;
  });
  if (step == Step::Quit) return 0;
  if (step == Step::Failed) {
    OutputWrite('B', "Setting watch data failure\n");
    return codes::kNoAnswer;
  }
  TraceWrite('B', "PLCControl_SetWitData: Unlocking\n");
  step = TryThreeTimes(23, "Failure performing watch un-locking\n", none);
  if (step == Step::Quit) return 0;
  if (step == Step::Failed) {
    OutputWrite('B', "Watch locking failure\n");
    return codes::kNoAnswer;
  }
  TraceWrite('B', "PLCControl_SetWitData: OK\n");
  return 0;
}

// One packet of `words` words from word 0 on, in blocks of at most one reply.
int ReadPacket(uint8_t area, uint16_t words, std::vector<uint8_t>& out, uint32_t& tag) {
  // The whole packet is sized and zeroed first, so after a failure midway the buffer still has its
  // full length, with zeros behind the blocks already copied.
  out.assign(std::size_t{words} * 2, 0);
  uint32_t first = 0;
  // A packet of 300 words is read as 126, 126 and 48 words at word addresses 0, 126 and 252. The
  // test stands at the end so that an area of 0 words still sends one request, with count 0, and
  // the caller gets a tag.
  do {
    const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(kWatchBlockWords, words - first));
    uint8_t block[kWatchBlockWords * 2 + 4] = {};
    tagPLCLINK request = MakePlcRequest(13);
    request.area = area;
    request.wordAddress = static_cast<uint16_t>(first);
    request.count = static_cast<int16_t>(n);
    request.buffer = block;
    request.bufferSize = sizeof block;
    const int result = GetPlcRequestLayer().Control(request, nullptr, nullptr);
    if (result != 0) return result;
    // The tag belongs to the first block; later blocks do not replace it.
    if (first == 0) tag = request.readTag;
    if (n > 0) std::memcpy(out.data() + std::size_t{first} * 2, block, std::size_t{n} * 2);
    first += n;
  } while (first < words);
  return 0;
}

// The counter is raised before the test, so reads 20, 40, 60 and so on are traced, each with at
// most the first ten bytes of its packet.
void TraceAnimation(const std::vector<uint8_t>& packet) {
  const int call = ++animationReads;
  if (call % kDumpEvery != 0) return;
  std::string text = platform::Format("(%d) Animation: ", call);
  for (std::size_t i = 0; i < 10 && i < packet.size(); ++i) text += platform::Format("%02XH ", packet[i]);
  DebugOutputPrintf("%s", text);
}

int ReadAnimation(int& error, std::vector<uint8_t>& animation, AnimationReading* reading) {
  WatchManager& part = GetWatchInfoManager().GetAnimationManager();
  uint32_t tag = 0;
  const int result = ReadPacket(kAnimationArea, part.GetWatchAreaWords(), animation, tag);
  // A user break returns before the tracking, so the communication flags keep the state they had.
  if (result == codes::kUserBreak) return result;
  if (result != 0) {
    TrackCommunicationErrors(result, kSource, __LINE__);
    error = 1;
    return result;
  }
  {
    // The view may have collected the list anew while the packet was read: those
    // entries hold no value until their table is uploaded.
    const auto lock = part.LockEntries();
    // The caller tested this before the packet was read; it is tested again under the lock because
    // the part may have been switched off meanwhile.
    if (part.GetActive() != 0) {
      part.SetEntryFlag8();
      // Done under the same lock, so the places noted come from the very entries the test above
      // covered.
      if (reading) reading->Take(part, animation);
    }
  }
  // The packet is stored even when the part went inactive during the read; only the reading is
  // left out then.
  GetWatchInfoManager().StoreAnimationPacket(animation);
  TraceAnimation(animation);
  return 0;
}

}  // namespace

void SetWatchWindow(WatchValueModel* model) { watchWindow = model; }
WatchValueModel* GetWatchWindow() { return watchWindow.load(); }
void SetDebugViewSink(platform::MessageSink* sink) {
  const std::lock_guard lock(debugViewMutex);
  debugView = sink;
}

// The pointer may be replaced as soon as this returns. A post should go through PostToDebugView,
// which keeps the mutex until the post is done.
platform::MessageSink* GetDebugViewSink() {
  const std::lock_guard lock(debugViewMutex);
  return debugView;
}

// The mutex is not recursive, so a sink's Post must not call back into the debug view functions on
// the same thread.
bool PostToDebugView(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const std::lock_guard lock(debugViewMutex);
  if (debugView == nullptr) return false;
  debugView->Post(message, wParam, lParam);
  return true;
}

// The lock covers the dump as well, because DumpRecord looks entries up in the manager. It is
// recursive, so a caller may already hold it.
std::vector<uint8_t> WatchData_BuildAndDump(WatchManager& manager, int animation) {
  const auto lock = manager.LockEntries();
  const WitTable table = BuildTable(manager);
  Dump(manager, animation, table);
  return table.bytes;
}

// The entries are locked for the build and the dump only. Each upload step can take three link
// requests, and other users of the entries would have to wait for all of them.
int PLCControl_SetWitData(WatchManager& manager, int animation) {
  if (Disconnecting()) return 0;
  TraceWrite('B', "PLCControl_SetWitData: ENTER\n");
  std::unique_lock lock = manager.LockEntries();
  const WitTable table = BuildTable(manager);
  // Read after the build, because building a table gives the part a new layout, and still under
  // the lock, so that it is the layout of this table.
  const uint32_t layout = manager.GetLayout();
  Dump(manager, animation, table);
  lock.unlock();
  const int result = Upload(table, animation);
  // The table that went out, even when the entries have changed meanwhile.
  if (result == 0 && !Disconnecting()) manager.SetUploadedLayout(layout);
  return result;
}

// The watches are read first, and a failure there ends the call before the animation is touched.
// The buffer of a part that is not read stays as the caller passed it.
int WatchData_Read(uint32_t& readTag, int& error, std::vector<uint8_t>& watches, std::vector<uint8_t>& animation,
                   int mask, AnimationReading* reading) {
  WatchInfoManager& info = GetWatchInfoManager();
  if (mask & 1) {
    const int result = ReadPacket(0, info.GetWatchManager().GetWatchAreaWords(), watches, readTag);
    if (result != 0) {
      TrackCommunicationErrors(result, kSource, __LINE__);
      error = 1;
      return result;
    }
  }
  const bool animate = (mask & 2) && info.GetAnimationManager().GetActive();
  if (animate) {
    const int result = ReadAnimation(error, animation, reading);
    if (result != 0) return result;
    // Posted after ReadAnimation has stored the packet, so a view that fetches the stored packet
    // on this message gets the new one.
    PostToDebugView(USERMSG_ANIMATION_READY, 0, 0);
  }
  return 0;
}

// The entries lock is held for the whole pass, so rows cannot be renumbered between reading an
// entry and handing out its text.
void WatchData_Distribute(WatchValueModel* list, WatchManager& manager, const std::vector<uint8_t>& packet,
                          uint32_t layout, const AnimationReading* animation) {
  const auto lock = manager.LockEntries();
  const WatchEntryList& entries = manager.GetEntries();
  const uint32_t section = manager.GetSectionMask();
  // If the packet was read under layout 7 and an added entry has made it 8, the offsets no longer
  // describe the packet and no text goes out.
  const bool placed = layout == manager.GetLayout();
  for (int i = 0; i < entries.GetCount(); ++i) {
    // Looked at before each entry, even when no values are handed out, which is why the test below
    // continues instead of returning. With no entries the loop does not run and the state stays 1.
    if (manager.GetState() == 1) {
      manager.SetState(2);
      return;
    }
    const WatchEntry& entry = *entries.Get(i);
    if (!placed || !manager.GetActive() || (entry.sectionMask & section) == 0 || entry.kind == 0 || !list) continue;
    const std::vector<uint8_t>* read = &packet;
    uint16_t offset = entry.watchOffset;
    uint8_t bit = entry.watchBit;
    // When the animation reading holds the item, offset and bit are its place in that packet, so
    // the bytes must come from there too.
    if (animation && animation->Find(entry, offset, bit)) read = &animation->Packet();
    std::string text;
    WatchValue_FormatEntry(text, entry.type, read->data(), read->size(), offset, bit, WatchEntryFormat(entry));
    // reservedWord is the row that WatchWindowModel::FillRows gave the entry. It is current only
    // for entries of the shown section, which the test above ensures.
    list->SetValueText(entry.reservedWord, text);
  }
}
