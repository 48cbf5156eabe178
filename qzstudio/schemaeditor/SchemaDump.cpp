// Schema: the database and event dumps.
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/Schema.h"

namespace {

constexpr const char* kRule = "+-----+--+-----+--------------+----------+-----+-----+---+---------+\n";

// Replaces the whole content of an existing file. A null path or a file that cannot be opened ends
// the dump silently.
void WriteText(const char* path, const std::string& text) {
  if (path == nullptr) return;
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Write, platform::FileCreation::CreateAlways)) return;
  file.Write(text.data(), text.size());
  file.Close();
}

// Only ET_SELECT leaves the first switch, to be described by its selection record; the other known
// kinds are complete as a name, and an unknown kind gives an empty text.
std::string EventText(const HistoryEntry& entry) {
  switch (entry.kind) {
    case ET_NONE: return "ET_NONE";
    case ET_DELETE: return "ET_DELETE";
    case ET_MODIFY: return "ET_MODIFY";
    case ET_INSERT: return "ET_INSERT";
    case ET_SELECT: break;
    default: return std::string();
  }
  // A select entry without a record is described from a default record, so it needs no case of its
  // own.
  const SelectionRecord r = entry.record.value_or(SelectionRecord{});
  switch (r.kind) {
    case SelectionRecord::SELECTION_NONE: return "ET_SELECT - SELECTION NONE";
    case SelectionRecord::SELECTION_AREA:
      return platform::Format("ET_SELECT - AREA (%d/%d),(%d/%d)", r.left, r.top, r.right, r.bottom);
    case SelectionRecord::SELECTION_POINT: return platform::Format("ET_SELECT - POINT (%d/%d)", r.x, r.y);
    case SelectionRecord::SELECTION_CREATED_AT_TIME:
      return platform::Format("ET_SELECT - OBJECTS CREATED AT TIME %d", r.time);
    case SelectionRecord::SELECTION_OBJECT_AT_INDEX:
      return platform::Format("ET_SELECT - OBJECT AT INDEX %d", r.objectIndex);
    default: return std::string();
  }
}

// Unlike EventText, this names selections by time or index without their number, and its texts
// bring their own line end.
std::string ActiveSelectionText(const SelectionRecord& r) {
  switch (r.kind) {
    case SelectionRecord::SELECTION_NONE: return "ACTIVE SELECTION : NONE\n";
    case SelectionRecord::SELECTION_AREA:
      return platform::Format("ACTIVE SELECTION : AREA (%d,%d)-(%d,%d)\n", r.left, r.top, r.right, r.bottom);
    case SelectionRecord::SELECTION_POINT: return platform::Format("ACTIVE SELECTION : POINT (%d,%d)\n", r.x, r.y);
    case SelectionRecord::SELECTION_CREATED_AT_TIME: return "ACTIVE SELECTION : CREATED_AT_TIME\n";
    case SelectionRecord::SELECTION_OBJECT_AT_INDEX: return "ACTIVE SELECTION : CREATED_AT_INDEX\n";
    default: return std::string();
  }
}

// Yields five pairs of characters, exactly the ten of the Flags column: an item in use and primary
// gives "U P - - - ".
std::string FlagLetters(uint16_t flags) {
  std::string text = (flags & kItemInUse) ? "U " : ". ";
  const struct {
    uint16_t flag;
    const char* letter;
  } kLetters[] = {{kItemPrimary, "P "}, {kItemSelected, "S "}, {kItemEvidenced, "E "}, {kItemUnderModify, "M "}};
  for (const auto& l : kLetters) text += (flags & l.flag) ? l.letter : "- ";
  return text;
}

std::string TimeWindow(const SchemaItem& item) {
  // Both special times are tested before the general case, which would print them as ordinary
  // numbers. Created at 3 and never deleted gives "0003-INF."; deleted at 12 gives "0003-0012".
  if (item.deletionTime == kNeverDeleted) return platform::Format("%04d-INF.", item.creationTime);
  if (item.deletionTime == kFreeSlotTime) return " - ";
  return platform::Format("%04d-%04d", item.creationTime, item.deletionTime);
}

}  // namespace

// The slot must not be empty. runningCount is carried from line to line and rises only for items
// alive now, so after the last line it is the number of active items.
std::string Schema::FormatItemLine(uint16_t index, int& runningCount) {
  const SchemaItem& item = *items_[index];
  const SchemaObject* object = item.object;
  const std::string type = object ? platform::Format("%2d", object->GetType()) : std::string();
  const std::string order = object ? platform::Format("%02d %02d", item.order, object->GetOrderWord())
                                   : platform::Format("%02d --", item.order);
  std::string primary = "   ";
  if (object && !(item.flags & kItemPrimary)) {
    // The group head is held both in the item and in its object. When they agree one number is
    // shown; a mismatch prints both with a mark, such as "00004 00007!".
    primary = item.groupHead == object->GetGroupLink()
                  ? platform::Format("%05d", item.groupHead)
                  : platform::Format("%05d %05d!", item.groupHead, object->GetGroupLink());
  }
  const bool alive = IsAliveNow(item);
  const std::string count = alive ? platform::Format("%05d", ++runningCount) : std::string("----");
  std::string line =
      platform::Format("|%05d|%-2s|%-5s|%-14s|%10s|%5s|%5s|%3s|%9s|", index, type, order, DescribeObject(index, object),
                       FlagLetters(item.flags), primary, count, alive ? "---" : "DEL", TimeWindow(item));
  // Picks follow after the last column, so these lines run past the table's right edge.
  if (object && object->GetPickCount() > 0) {
    line += " PICKS : ";
    for (int i = 0; i < object->GetPickCount(); ++i) {
      const SchemaPick& p = *object->GetPick(i);
      line += platform::Format(" P=(%d,%d),A=(%d,%d)-(%d,%d)", p.x, p.y, p.left, p.top, p.right, p.bottom);
    }
  }
  return line + "\n";
}

std::string Schema::FormatDatabase() {
  std::string text =
      "\n***** DATABASE CONTENTS *****\n"
      "[U] = In use\n[.] = Deleted\n[S] = Selected\n[P] = Primary\n[E] = Evidenced\n[M] = Under Modify\n";
  text += kRule;
  text += "|Idx  |Ty|Ord. | Description  |  Flags   |Prim.|Cnt. |DEL|Time Win.|\n";
  text += kRule;
  int runningCount = 0;
  for (int32_t i = 0; i < used_; ++i) {
    // Empty slots are left out, while the printed index stays the real slot number, so gaps show
    // as jumps.
    if (items_[static_cast<std::size_t>(i)]) text += FormatItemLine(static_cast<uint16_t>(i), runningCount);
  }
  text += kRule;
  text += platform::Format("\nFirst Hole  : %d\nMax Size    : %d\nTotal Active: %d\n", firstHole_, used_, runningCount);
  return text + FormatEvents();
}

void Schema::DumpDatabase(const char* path) { WriteText(path, FormatDatabase()); }

// Prints the history entries first, then a grid with one row per slot and one column per time
// step, starting at the time of the oldest entry.
std::string Schema::FormatEvents() const {
  std::string text = "\n***** EVENT LIST *****\n";
  for (int i = 0; i < kHistorySize; ++i) {
    const HistoryEntry& entry = history_[static_cast<std::size_t>(i)];
    // Every history position is printed; the star marks those below historyCount_.
    text += platform::Format("(%c) EVENT (%02d) TIME=%3ld : %s\n", i < historyCount_ ? '*' : ' ', i + 1, entry.time,
                             EventText(entry));
  }
  text += ActiveSelectionText(activeRecord_);
  text += platform::Format("Event pos      = %d\nTotal selected = %d\nCurrent time   = %d\n\nStatus History = %d\n\n",
                           historyCount_, SelectionCount(), currentTime_, lastSnapshot_);
  const uint32_t h0 = history_[0].time;
  std::string header = "     ";
  std::string underline = "     ";
  for (uint32_t c = 0; c < kHistorySize; ++c) {
    // Columns at or beyond the current time have nothing to show: starting at 5 with the current
    // time 8, the header reads 5, 6, 7 and then dashes.
    header += h0 + c < currentTime_ ? platform::Format("%2d ", h0 + c) : std::string("-- ");
    underline += "===";
  }
  text += header + "\n" + underline + "\n";
  for (int32_t i = 0; i < used_; ++i) {
    if (!items_[static_cast<std::size_t>(i)]) continue;
    text += platform::Format("(%02d) ", i);
    for (uint32_t c = 0; c < kHistorySize; ++c) {
      const uint32_t time = h0 + c;
      // Snapshots form one flat array with kHistorySize places per slot, reused in rotation by
      // time. If that size were 10, slot 2 at time 13 would be at 2 * 10 + 3 = 23. The modulo
      // keeps the index within the row even for a column that is then printed as dashes.
      const uint16_t snapshot = snapshots_[static_cast<std::size_t>(i) * kHistorySize + time % kHistorySize];
      text += time < currentTime_ ? platform::Format("%02X ", snapshot) : std::string("-- ");
    }
    text += "\n";
  }
  return text + "\n";
}

void Schema::DumpEvents(const char* path) const { WriteText(path, FormatEvents()); }
