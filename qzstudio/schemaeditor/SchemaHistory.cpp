// Schema: time windows, the eight-entry history, undo and redo, modification
// through copies.
#include <algorithm>

#include "platform/Format.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SheetFault.h"

namespace {

// A time moved down by `offset`; times at or below it become 0 (before every
// reachable step). The markers of never deleted and free slots stay.
uint32_t Shifted(uint32_t time, uint32_t offset) {
  // With an offset of 16, time 20 becomes 4 and time 16 becomes 0. Shifting the markers would turn
  // them into ordinary times and make living items look deleted.
  if (time == kNeverDeleted || time == kFreeSlotTime) return time;
  return time > offset ? time - offset : 0;
}

}  // namespace

uint32_t Schema::GetCurrentTime() {
  Synchronize();
  return currentTime_;
}

void Schema::TakeSnapshot() {
  // Each slot has one flag word per column and the column is the time modulo the history size:
  // with eight, step 13 goes to column 5 and is overwritten at step 21.
  lastSnapshot_ = static_cast<uint8_t>(currentTime_ % kHistorySize);
  for (int32_t i = 0; i < used_; ++i) {
    const SchemaItem* item = items_[static_cast<std::size_t>(i)].get();
    if (item) snapshots_[static_cast<std::size_t>(i) * kHistorySize + lastSnapshot_] = item->flags;
  }
}

void Schema::RestoreFlags(uint32_t s) {
  const uint32_t column = s % kHistorySize;
  for (int32_t i = 0; i < used_; ++i) {
    SchemaItem* item = items_[static_cast<std::size_t>(i)].get();
    if (!item || !(item->flags & kItemInUse)) continue;
    const uint16_t snapshot = snapshots_[static_cast<std::size_t>(i) * kHistorySize + column];
    // This value means that no snapshot was taken for the slot in this column; the item keeps its
    // present flags.
    if (snapshot == 0xFFFF) continue;
    // Whether a slot is in use and whether it is a group's primary describe the slot, not the
    // step, so these two bits stay as they are now and the others come from the snapshot.
    item->flags =
        static_cast<uint16_t>((snapshot & ~(kItemInUse | kItemPrimary)) | (item->flags & (kItemInUse | kItemPrimary)));
  }
}

// Only creations and deletions count; a step that merely changed flags gives false.
bool Schema::CreatedOrDeletedAt(uint32_t t) const {
  for (int32_t i = 0; i < used_; ++i) {
    const SchemaItem* item = InUse(static_cast<uint16_t>(i));
    if (item != nullptr && (item->creationTime == t || item->deletionTime == t)) return true;
  }
  return false;
}

uint32_t Schema::AdvanceTime(bool notifyNets) {
  NoteChanged();
  // The snapshot and the test for changed items both belong to the step that is ending, so they
  // must run before the time moves.
  TakeSnapshot();
  stepChangedItems_ = CreatedOrDeletedAt(currentTime_);
  if (currentTime_ >= kCompactionTime) {
    // Compact also moves on to the next step itself, so the time must not be incremented here as
    // well.
    Compact();
  } else {
    ++currentTime_;
    maximumTime_ = std::max(maximumTime_, currentTime_);
  }
  if (notifyNets) OnNetsChanged();
  OnModified();
  return currentTime_;
}

// Moves every time down by one offset, a multiple of the snapshot count below the
// oldest step still reachable, so that the flag snapshots stay in their columns, no
// live item disappears and undo and redo across the compaction stay exact.
void Schema::Compact() {
  // Example with eight columns: at step 1000 with the oldest entry at 995, the offset is 994 / 8 *
  // 8 = 992. The entry moves to 3 and the next step is 9 instead of 1001, and both keep their
  // columns, 3 and 1. An oldest time of 0 is tested first because 0 - 1 would wrap around.
  uint32_t oldest = currentTime_;
  for (const HistoryEntry& entry : history_) {
    if (entry.kind != ET_NONE) oldest = std::min(oldest, entry.time);
  }
  const uint32_t offset = oldest > 0 ? (oldest - 1) / kHistorySize * kHistorySize : 0;
  for (int32_t i = 0; i < used_; ++i) {
    SchemaItem* item = items_[static_cast<std::size_t>(i)].get();
    if (!item || !(item->flags & kItemInUse)) continue;
    item->creationTime = Shifted(item->creationTime, offset);
    item->deletionTime = Shifted(item->deletionTime, offset);
  }
  for (HistoryEntry& entry : history_) {
    entry.time = Shifted(entry.time, offset);
    // Only this kind of record is shifted by its time. It finds its objects by their creation
    // time, so it has to move together with the items or it would match the wrong ones.
    if (entry.record && entry.record->kind == SelectionRecord::SELECTION_CREATED_AT_TIME) {
      entry.record->time = Shifted(entry.record->time, offset);
    }
  }
  // These two records live outside the history and need the same shift.
  for (SelectionRecord* record : {&baseRecord_, &activeRecord_}) {
    if (record->kind == SelectionRecord::SELECTION_CREATED_AT_TIME) record->time = Shifted(record->time, offset);
  }
  currentTime_ = currentTime_ + 1 - offset;
  maximumTime_ = std::max(Shifted(maximumTime_, offset), currentTime_);
}

void Schema::DropOldestEntries() {
  // Entries with the same time form one step and must go together, or undo would reverse half a
  // step. With times 3, 3, 4 the first two are dropped.
  const uint32_t first = history_[0].time;
  int dropped = 0;
  while (dropped < kHistorySize && historyCount_ > 0 && history_[0].time == first) {
    // Keeps the last dropped selection as the starting point for GetLastCreatedAtTimeRef, for when
    // no selection entry is left before the current position.
    if (history_[0].kind == ET_SELECT && history_[0].record) baseRecord_ = *history_[0].record;
    std::move(history_.begin() + 1, history_.end(), history_.begin());
    history_[kHistorySize - 1] = HistoryEntry{};
    --historyCount_;
    ++dropped;
  }
}

// After an undo: what only existed in the undone steps goes for good, and what they
// deleted lives again.
void Schema::RemoveRedoTail() {
  // Items created at or after the current time belong to undone steps. A primary takes its whole
  // group with it, so later slots may already be empty; InUse is asked afresh for each index.
  for (int32_t i = 0; i < used_; ++i) {
    const SchemaItem* item = InUse(static_cast<uint16_t>(i));
    if (item == nullptr || item->creationTime < currentTime_) continue;
    if (item->flags & kItemPrimary) {
      DeleteGroup(static_cast<uint16_t>(i));
    } else {
      DeleteItem(static_cast<uint16_t>(i));
    }
  }
  // An item that is alive now but has a deletion time was deleted in an undone step. Left in
  // place, that time would make it vanish again as the sheet moves forward.
  for (int32_t i = 0; i < used_; ++i) {
    SchemaItem* item = InUse(static_cast<uint16_t>(i));
    if (item && IsAliveNow(*item) && item->deletionTime != kNeverDeleted) item->deletionTime = kNeverDeleted;
  }
  historyState_ = kStateFresh;
}

// Items deleted before the oldest entry can never be seen again. Deletions stay
// pending while deleted items that undo can still reach remain.
void Schema::PurgeDeleted() {
  // Needs a valid first entry, which is why RecordHistory calls this only after writing its own.
  // With the oldest entry at 5, an item deleted at 4 is removed, while one deleted at 5 returns
  // when that step is undone and so stays.
  const uint32_t oldest = history_[0].time;
  int removed = 0;
  bool reachable = false;
  for (int32_t i = 0; i < used_; ++i) {
    const SchemaItem* item = InUse(static_cast<uint16_t>(i));
    if (item == nullptr || item->deletionTime == kNeverDeleted) continue;
    if (item->deletionTime >= oldest) {
      reachable = true;
      continue;
    }
    if (item->flags & kItemPrimary) {
      DeleteGroup(static_cast<uint16_t>(i));
    } else {
      DeleteItem(static_cast<uint16_t>(i));
    }
    ++removed;
  }
  deletionsPending_ = reachable;
  TraceSheet(platform::Format("Cancellati %d elementi\n", removed).c_str());
}

bool Schema::RecordHistory(uint8_t kind, const SelectionRecord* record) {
  // Makes room first, so that the new entry's position is always inside the array. Several entries
  // may go at once if they share a time.
  if (historyCount_ == kHistorySize) DropOldestEntries();
  const auto n = static_cast<std::size_t>(historyCount_);
  ++historyCount_;
  // Whatever lay behind the new entry could only be redone and is no longer valid.
  for (std::size_t i = n + 1; i < history_.size(); ++i) history_[i] = HistoryEntry{};
  // Undone items must go while the current time still separates them from the living ones;
  // anything created from here on carries that same time.
  if (historyState_ & kStateUndoneItems) RemoveRedoTail();
  history_[n].kind = kind;
  history_[n].time = currentTime_;
  history_[n].record = record ? std::optional<SelectionRecord>(*record) : std::nullopt;
  // Runs after the entry is filled in, because that entry can itself be the oldest one.
  if (deletionsPending_ && historyCount_ > 0) PurgeDeleted();
  return true;
}

void Schema::ClearHistory() {
  history_.fill(HistoryEntry{});
  historyCount_ = 0;
  historyState_ = kStateFresh;
  deletionsPending_ = false;
}

// Unlike ClearHistory, this leaves the undo state and the pending deletions as they are.
void Schema::ResetHistory() {
  history_.fill(HistoryEntry{});
  historyCount_ = 0;
}

bool Schema::CanUndo() const {
  if (historyCount_ <= 0) return false;
  for (int i = 0; i < historyCount_; ++i) {
    // An entry at the current time belongs to a step that has not been closed yet. At time 5 an
    // entry of time 4 can be undone, but one of time 5 alone cannot.
    if (history_[static_cast<std::size_t>(i)].time < currentTime_) return true;
  }
  return false;
}

bool Schema::CanRedo() const {
  // After an undo, the count is also the position of the first undone entry, so that slot must
  // exist and be filled.
  return (historyState_ & kStateCanRedo) && historyCount_ < kHistorySize &&
         history_[static_cast<std::size_t>(historyCount_)].kind != ET_NONE;
}

// Steps back over all entries that share one time, leaving them in the array for Redo. The result
// is 0 whether or not anything was undone.
int Schema::Undo() {
  NoteChanged();
  if (!CanUndo()) return 0;
  Synchronize();
  std::optional<uint32_t> a;
  do {
    if (historyCount_ > 0) --historyCount_;
    const HistoryEntry& entry = history_[static_cast<std::size_t>(historyCount_)];
    if (!a) a = entry.time;
    currentTime_ = entry.time;
    // The count is already lowered, so the selection is rebuilt from the entries before the one
    // being undone.
    if (entry.kind == ET_SELECT || entry.kind == ET_INSERT) GetLastCreatedAtTimeRef(0);
  } while (historyCount_ > 0 && history_[static_cast<std::size_t>(historyCount_ - 1)].time == *a);
  historyState_ = kStateCanRedo | kStateUndoneItems;
  // Undoing step 7 sets the time to 7, where that step's items do not count yet, and brings back
  // the flags saved at the end of step 6. Step 0 has no earlier snapshot.
  if (currentTime_ != 0) {
    maximumTime_ = currentTime_ - 1;
    RestoreFlags(currentTime_ - 1);
  }
  OnNetsChanged();
  return 0;
}

int Schema::Redo() {
  NoteChanged();
  if (!CanRedo()) return 0;
  Synchronize();
  const uint32_t a = history_[static_cast<std::size_t>(historyCount_)].time;
  do {
    const HistoryEntry& entry = history_[static_cast<std::size_t>(historyCount_)];
    // The time goes just past the redone step: redoing step 7 gives 8 and, below, the flags saved
    // for 7.
    currentTime_ = entry.time + 1;
    ++historyCount_;
    if (entry.kind == ET_SELECT || entry.kind == ET_INSERT) GetLastCreatedAtTimeRef(0);
  } while (historyCount_ < kHistorySize && history_[static_cast<std::size_t>(historyCount_)].time == a &&
           history_[static_cast<std::size_t>(historyCount_)].kind != ET_NONE);
  // Later steps may still be undone, so the next recorded entry has to clear them away.
  historyState_ |= kStateUndoneItems;
  RestoreFlags(currentTime_ - 1);
  OnNetsChanged();
  return 0;
}

// Despite the name nothing is returned. The newest selection record up to the current position is
// applied again, with the latest creation time found as its reference; the base record and then
// the current time stand in when there is none.
void Schema::GetLastCreatedAtTimeRef(int extra) {
  const int end = std::min(historyCount_ + extra, kHistorySize);
  const SelectionRecord* newest = &baseRecord_;
  std::optional<uint32_t> reference;
  for (int i = 0; i < end; ++i) {
    const HistoryEntry& entry = history_[static_cast<std::size_t>(i)];
    if (entry.kind != ET_SELECT || !entry.record) continue;
    newest = &*entry.record;
    // Entries beyond the current position, reached through extra, may supply the record but not
    // the reference time.
    if (i < historyCount_ && entry.record->kind == SelectionRecord::SELECTION_CREATED_AT_TIME) {
      reference = std::max(reference.value_or(0), entry.record->time);
    }
  }
  if (!reference && baseRecord_.kind == SelectionRecord::SELECTION_CREATED_AT_TIME) reference = baseRecord_.time;
  const uint32_t r = reference.value_or(currentTime_);
  TraceSheet(platform::Format("GetLastCreatedAtTimeRef()=%d\n", r).c_str());
  SetSelectionRecord(1, *newest);
  ApplySelectionRecord(activeRecord_, r);
}

// Opens a modification: the selection is copied at the returned time while the originals stay
// alive. Pass that time to EndModify before anything advances the step.
uint32_t Schema::StartModify() {
  const uint32_t t = GetCurrentTime();
  RecordModify(false);
  CloneSelection();
  return t;
}

bool Schema::RecordModify(bool newStep) {
  ApplySelection(newStep, ET_MODIFY, nullptr, nullptr);
  return true;
}

void Schema::CloneSelection() {
  for (int p = 0; p < SelectionCount(); ++p) {
    const uint16_t index = selection_[static_cast<std::size_t>(p)].object;
    uint16_t copy = kNoIndex;
    // Members are skipped because CloneGroup copies them along with their primary.
    if (IsPrimary(index)) CloneGroup(copy, index, static_cast<uint16_t>(p));
  }
}

uint32_t Schema::CloneGroup(uint16_t& copy, uint16_t primary, uint16_t position) {
  copy = kNoIndex;
  const SchemaItem* source = InUse(primary);
  if (source == nullptr || !(source->flags & kItemPrimary)) return 0;
  std::vector<uint16_t> members;
  if (!GroupMembers(primary, members)) return 0;
  // All the copies are inserted with the primary's flags, not each with its own.
  const uint16_t flags = source->flags;
  uint16_t head = kNoIndex;
  for (uint16_t member : members) {
    const SchemaItem& item = *items_[member];
    SchemaObject* clone =
        item.object ? CloneObject(item.object, member == primary ? kClonePrimary : kCloneMember) : nullptr;
    if (clone == nullptr) {
      RaiseSheetFault("no copy of a sheet object");
      return 0;
    }
    // The first copy has no link; its index then becomes the head to which the later members are
    // linked.
    clone->SetGroupLink(head);
    clone->SetOrderWord(item.order);
    uint16_t index = kNoIndex;
    // A copy that was not inserted still belongs to this method and has to be destroyed here.
    if (InsertObject(flags, currentTime_, kNeverDeleted, index, clone) != 0) {
      DestroyObject(clone);
      RaiseSheetFault("no room for a copy");
      return 0;
    }
    if (head == kNoIndex) head = index;
    // The primary's place in the selection comes from the caller, a member's from its own item.
    // Members that are neither selected nor evidenced have no entry to update.
    const uint16_t at = member == primary ? position : item.selectionPosition;
    if ((item.flags & (kItemSelected | kItemEvidenced)) || member == primary) SetSelectionCopy(at, index);
  }
  copy = head;
  return currentTime_;
}

bool Schema::EndModify(uint32_t t) {
  NoteChanged();
  // The originals end at the same time at which the copies begin, so undoing the step exchanges
  // one set for the other. They stay in their slots until the history can no longer reach them.
  SetSelectionDeletionTime(t);
  // The copies take over what the originals were linked to (a component's pins, a
  // wire's ends) before the step numbers the nets.
  NotifyCopies();
  return SwitchSelectionToCopies(t);
}

bool Schema::SwitchSelectionToCopies(uint32_t t) {
  // The selection is recorded by creation time rather than by index, so undo and redo can find the
  // copies again with this one value.
  const SelectionRecord record = SelectionRecord::CreatedAt(t);
  RecordHistory(ET_SELECT, &record);
  activeRecord_ = record;
  for (std::size_t p = 0; p < selection_.size(); ++p) {
    SelectionEntry& entry = selection_[p];
    SchemaItem* copy = InUse(entry.copy);
    if (copy == nullptr) continue;
    // From here on the entry no longer knows its original, so NotifyCopies must have run before.
    entry.object = entry.copy;
    entry.copy = kNoIndex;
    // The flags are rebuilt from the entry's marks. An evidenced entry ends up evidenced and not
    // selected, even when it carries both marks; being under modification depends on the selected
    // mark alone.
    copy->flags &= static_cast<uint16_t>(~(kItemSelected | kItemEvidenced | kItemUnderModify));
    copy->flags |= kItemSelected;
    if (entry.marks & kMarkSelected) copy->flags |= kItemUnderModify;
    if (entry.marks & kMarkEvidenced) {
      copy->flags |= kItemEvidenced;
      copy->flags &= static_cast<uint16_t>(~kItemSelected);
    }
    copy->selectionPosition = static_cast<uint16_t>(p);
  }
  AdvanceTime(true);
  return true;
}

bool Schema::NotifyCopies() {
  for (const SelectionEntry& entry : selection_) {
    SchemaObject* copy = GetObject(entry.copy);
    SchemaObject* source = GetObject(entry.object);
    if (entry.marks & kMarkSelected) OnLinkChanged(copy, source, entry.copy, 9);
    if (entry.marks & kMarkEvidenced) OnLinkChanged(copy, source, entry.copy, 17);
  }
  return true;
}

// With newStep the time passed in is ignored and the step is closed here. Without it the caller
// supplies the time and must advance the step itself. Objects are only stamped as deleted, so undo
// can bring them back.
bool Schema::DeleteSelection(bool newStep, uint32_t t) {
  if (newStep) t = GetCurrentTime();
  RecordHistory(ET_DELETE, nullptr);
  SetSelectionDeletionTime(t);
  if (newStep) AdvanceTime(true);
  return true;
}

void Schema::SetSelectionDeletionTime(uint32_t t) {
  for (const SelectionEntry& entry : selection_) SetDeletionTime(t, entry.object);
}

// Goes by the flags of the items rather than by the selection list. It records no history entry
// and does not advance the time, so both are up to the caller.
void Schema::MarkSelectedDeleted() {
  for (int32_t i = 0; i < used_; ++i) {
    const SchemaItem* item = InUse(static_cast<uint16_t>(i));
    if (item && (item->flags & kItemSelected) && IsAliveNow(*item))
      SetDeletionTime(currentTime_, static_cast<uint16_t>(i));
  }
}
