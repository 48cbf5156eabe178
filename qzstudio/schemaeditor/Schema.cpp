/*
 * Keeps sheet objects in a fixed-capacity slot table, strings them into groups and walks those
 * alive at a given time. Init sizes the tables, and insertions then take a freed slot if one
 * exists or the next unused one. Each removal goes through DeleteItem, which frees the slot at
 * once, or through a deletion time, which only closes the item's window so that undo can still
 * reach it. The searches build on Scan, which tests flags and lifetime together. Mutating
 * operations raise the revision counter, and the counters used_, firstHole_, freeCount_ and
 * activeCount_ must change together.
 */
#include "qzstudio/schemaeditor/Schema.h"

#include <new>

#include "commons/streams/clipboard.h"
#include "qzstudio/schemaeditor/SheetFault.h"

Schema::Schema() = default;

// Virtual dispatch has already fallen back to Schema here, so DestroyObject is the base version.
// If a derived destructor called Free first, the tables are empty and nothing is released twice.
Schema::~Schema() { Free(); }

void SchemaObjectReleaser::operator()(SchemaObject* object) const { sheet->DestroyObject(object); }

// ---- Virtual operations -------------------------------------------------------

SchemaObject* Schema::SerializeObject(SchemaObject*, kQC_Stream&, uint16_t) { return nullptr; }

std::string Schema::DescribeObject(uint16_t, const SchemaObject*) { return std::string(); }

SchemaObject* Schema::CloneObject(SchemaObject*, int) { return nullptr; }

bool Schema::OnLinkChanged(SchemaObject*, SchemaObject*, uint16_t, int) { return false; }

void Schema::DestroyObject(SchemaObject* object) { delete object; }

bool Schema::OnObjectInserted(SchemaObject*, uint16_t) { return false; }

// ---- Storage ------------------------------------------------------------------

bool Schema::Init(int16_t capacity) {
  NoteChanged();
  // Tested before Free, so a refused capacity leaves the present contents alone.
  if (capacity < 1) {
    RaiseSheetFault("sheet capacity below 1");
    return false;
  }
  Free();
  const auto n = static_cast<std::size_t>(capacity);
  // The counters are set only after these allocations. If one throws, capacity_ keeps the 0 that
  // Free gave it and InsertItem answers "database full" instead of writing to a half-built table.
  // Each slot gets kHistorySize snapshot words: 100 slots take 800.
  try {
    items_.resize(n);
    selection_.reserve(n);
    snapshots_.assign(n * kHistorySize, 0xFFFF);
  } catch (const std::bad_alloc&) {
    RaiseSheetFault("no memory for the sheet tables");
    return false;
  }
  capacity_ = capacity;
  used_ = 0;
  firstHole_ = 0;
  activeCount_ = 0;
  freeCount_ = capacity;
  // Runs last so that an override finds a usable table; its result is not looked at.
  OnInit();
  return true;
}

void Schema::Free() {
  NoteChanged();
  for (std::unique_ptr<SchemaItem>& item : items_) {
    if (item && item->object) DestroyObject(item->object);
  }
  // Swapping with a temporary gives the memory back, which clear() would not do.
  std::vector<std::unique_ptr<SchemaItem>>().swap(items_);
  std::vector<SelectionEntry>().swap(selection_);
  std::vector<uint16_t>().swap(snapshots_);
  ClearHistory();
  capacity_ = used_ = firstHole_ = activeCount_ = freeCount_ = 0;
}

// Unlike Free, keeps the tables at their size, so the sheet can be filled again without Init.
void Schema::Clear() {
  NoteChanged();
  DeselectAll();
  for (std::unique_ptr<SchemaItem>& item : items_) {
    if (item && item->object) DestroyObject(item->object);
    item.reset();
  }
  std::fill(snapshots_.begin(), snapshots_.end(), 0xFFFF);
  ClearHistory();
  // With firstHole_ equal to used_ the hole list is empty, and insertion starts again at slot 0.
  used_ = firstHole_ = activeCount_ = 0;
  freeCount_ = capacity_;
  currentTime_ = maximumTime_ = 0;
  if (editorSide_) SetCopiedExtent(platform::Rect{});
}

// The group link, the capacity and the allocation are checked before the tables are touched. On
// failure the index is not written and the object stays with the caller; on success the sheet owns
// it.
int Schema::InsertItem(uint16_t flags, uint32_t creation, uint32_t deletion, uint16_t& index, uint16_t groupLink,
                       uint16_t order, SchemaObject* object) {
  NoteChanged();
  if (groupLink != kNoIndex && InUse(groupLink) == nullptr) {
    RaiseSheetFault("group link to a slot not in use");
    return 1;
  }
  uint16_t slot = 0;
  // The hole list ends in the value of used_, so equality means there is no freed slot to reuse.
  // The value stays valid because used_ grows only while the list is empty.
  if (firstHole_ == used_) {
    if (used_ == capacity_) {
      TraceSheet("ERROR : DATABASE FULL\n");
      RaiseSheetFault("database full");
      return 1;
    }
    std::unique_ptr<SchemaItem> record(new (std::nothrow) SchemaItem);
    if (!record) {
      TraceSheet("ERROR : OUT-OF-MEMORY ALLOCATING DATABASE_STRUCTURE\n");
      RaiseSheetFault("no memory for an item");
      return 1;
    }
    slot = static_cast<uint16_t>(used_);
    items_[slot] = std::move(record);
    ++used_;
    ++firstHole_;
  } else {
    slot = static_cast<uint16_t>(firstHole_);
    firstHole_ = items_[slot]->link;
  }
  SchemaItem& item = *items_[slot];
  // Whether an item is primary follows from the group link alone; the caller's bit is masked out.
  item.flags = static_cast<uint16_t>((flags | kItemInUse) & ~kItemPrimary);
  if (groupLink == kNoIndex) {
    item.flags |= kItemPrimary;
    item.groupHead = slot;
    item.link = kNoIndex;
    item.next = kNoIndex;
  } else {
    SchemaItem& primary = *items_[groupLink];
    item.groupHead = groupLink;
    item.link = groupLink;
    // A new member goes directly behind the primary. Adding slot 1 and then slot 2 to primary 0
    // gives the chain 0, 2, 1.
    item.next = primary.next;
    primary.next = slot;
  }
  item.order = order;
  item.object = object;
  if (object) {
    object->SetDatabaseIndex(slot);
    object->SetOwner(this);
  }
  item.creationTime = creation;
  item.deletionTime = deletion;
  index = slot;
  ++activeCount_;
  --freeCount_;
  return 0;
}

// Reads the group link and order from the object, so it must not be null, though InsertItem
// accepts null.
int Schema::InsertObject(uint16_t flags, uint32_t creation, uint32_t deletion, uint16_t& index, SchemaObject* object) {
  return InsertItem(flags, creation, deletion, index, object->GetGroupLink(), object->GetOrderWord(), object);
}

int Schema::AddObject(SchemaObject* object, uint16_t flags, bool select, uint16_t& index, bool newStep) {
  // Without newStep the object joins the step in progress, and time is not advanced here.
  const uint32_t t = newStep ? GetCurrentTime() : currentTime_;
  // The step's entry precedes its insertion: recording after an undo removes what
  // was created at or after the current time.
  const SelectionRecord record = SelectionRecord::CreatedAt(t);
  if (select) RecordHistory(ET_SELECT, &record);
  const int result = InsertObject(flags, t, kNeverDeleted, index, object);
  if (result != 0) return result;
  // Creation must be less than the time of viewing, so an object created at 5 is first alive at 6;
  // hence the selection looks at t + 1.
  if (select) SelectCreatedAt(t + 1, t);
  if (newStep) AdvanceTime(true);
  return 0;
}

// Finds the predecessor from the group head, as the chain has no back links. The step limit ends
// the walk even if the chain loops.
void Schema::UnlinkMember(uint16_t index) {
  SchemaItem& item = *items_[index];
  if (item.flags & kItemPrimary) return;
  SchemaItem* at = InUse(item.groupHead);
  for (int steps = 0; at != nullptr && steps < used_; ++steps) {
    if (at->next == index) {
      at->next = item.next;
      return;
    }
    at = at->next == kNoIndex ? nullptr : InUse(at->next);
  }
}

void Schema::DeleteItem(uint16_t index) {
  NoteChanged();
  SchemaItem* item = InUse(index);
  // Also stops a second deletion of the same slot, which would put it into the hole list twice.
  if (item == nullptr) return;
  UnlinkMember(index);
  if (item->flags & (kItemSelected | kItemEvidenced)) {
    // The list keeps no entry of a freed slot.
    std::erase_if(selection_, [index](const SelectionEntry& e) { return e.object == index; });
    // Erasing shifts later entries down, so each remaining item's stored position is rewritten.
    for (std::size_t p = 0; p < selection_.size(); ++p)
      items_[selection_[p].object]->selectionPosition = static_cast<uint16_t>(p);
  }
  item->flags = 0;
  // No time is greater than this creation time, so a free slot is never alive.
  item->creationTime = item->deletionTime = kFreeSlotTime;
  if (item->object) DestroyObject(item->object);
  item->object = nullptr;
  item->next = kNoIndex;
  // Pushes the slot onto the hole list. With used_ at 3 and no holes, deleting slot 1 stores link
  // 3 and sets firstHole_ to 1; the next insertion takes slot 1 and puts firstHole_ back to 3.
  item->link = static_cast<uint16_t>(firstHole_);
  firstHole_ = index;
  ++freeCount_;
  --activeCount_;
}

// The members are collected first, because DeleteItem overwrites the links the walk depends on.
void Schema::DeleteGroup(uint16_t index) {
  std::vector<uint16_t> members;
  GroupMembers(index, members);
  for (uint16_t member : members) {
    if (member != index) DeleteItem(member);
  }
  DeleteItem(index);
}

// Only swaps the pointer: the former object is not released, and the new one is not told its index
// or owner.
void Schema::SetObject(uint16_t index, SchemaObject* object) {
  NoteChanged();
  SchemaItem* item = GetItem(index);
  if (item) item->object = object;
}

// Answers freed slots too, since their records stay allocated for reuse; InUse filters them out.
SchemaItem* Schema::GetItem(uint16_t index) const { return index < used_ ? items_[index].get() : nullptr; }

SchemaItem* Schema::InUse(uint16_t index) const {
  SchemaItem* item = GetItem(index);
  return item && (item->flags & kItemInUse) ? item : nullptr;
}

SchemaObject* Schema::GetObject(uint16_t index) const {
  const SchemaItem* item = GetItem(index);
  return item ? item->object : nullptr;
}

uint8_t Schema::GetObjectType(uint16_t index) const {
  const SchemaObject* object = GetObject(index);
  return object ? object->GetType() : 0;
}

uint8_t Schema::GetObjectSubType(uint16_t index) const {
  const SchemaObject* object = GetObject(index);
  return object ? object->GetSubType() : 0;
}

// One matching bit is enough here, whereas Scan wants the whole mask.
bool Schema::HasFlag(uint16_t index, uint16_t flag) const {
  const SchemaItem* item = GetItem(index);
  return item && (item->flags & flag) != 0;
}

// Also true for an item created at or after the current time, such as one whose creation was
// undone; false for a free slot.
bool Schema::IsItemDeleted(uint16_t index) const {
  const SchemaItem* item = InUse(index);
  return item && !IsAliveNow(*item);
}

// Start at the primary to get the whole group. In the chain 0, 2, 1, index 0 yields 0, 2, 1, but
// index 1 yields only 1, 0. An index not in use gives an empty list and true; after a failure the
// list holds what was gathered so far. The size test catches loops.
bool Schema::GroupMembers(uint16_t index, std::vector<uint16_t>& members) const {
  members.clear();
  const SchemaItem* start = InUse(index);
  if (start == nullptr) return true;
  members.push_back(index);
  for (uint16_t at = start->link; at != kNoIndex; at = items_[at]->link) {
    if (InUse(at) == nullptr || members.size() > static_cast<std::size_t>(used_)) {
      RaiseSheetFault("broken group link chain");
      return false;
    }
    members.push_back(at);
  }
  for (uint16_t at = start->next; at != kNoIndex; at = items_[at]->next) {
    const SchemaItem* item = InUse(at);
    if (item == nullptr || (item->flags & kItemPrimary) || members.size() > static_cast<std::size_t>(used_)) {
      RaiseSheetFault("broken group chain");
      return false;
    }
    members.push_back(at);
  }
  return true;
}

SchemaObject* Schema::FindGroupMember(uint16_t primary, uint16_t order) const {
  if (!IsPrimary(primary)) return nullptr;
  std::vector<uint16_t> members;
  if (!GroupMembers(primary, members)) return nullptr;
  // Entry 0 is the primary itself, so the search begins behind it. Lifetimes are not tested.
  for (std::size_t i = 1; i < members.size(); ++i) {
    if (items_[members[i]]->order == order) return items_[members[i]]->object;
  }
  return nullptr;
}

SchemaObject* Schema::FindObjectByType(uint8_t type, uint8_t subType) const {
  // A local cursor leaves a GetFirstItem walk of the caller undisturbed.
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kMaskInUse, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, kMaskInUse, kAtCurrentTime)) {
    if (item->object && item->object->GetType() == type && item->object->GetSubType() == subType) return item->object;
  }
  return nullptr;
}

void Schema::SetDeletionTime(uint32_t t, uint16_t index) {
  NoteChanged();
  SchemaItem* item = InUse(index);
  if (item == nullptr) return;
  // The item is still alive at t itself: with creation 3 and deletion 7 it shows at times 4 to 7.
  item->deletionTime = t;
  deletionsPending_ = true;
}

void Schema::SetGroupDeletionTime(uint32_t t, uint16_t index) {
  std::vector<uint16_t> members;
  GroupMembers(index, members);
  for (uint16_t member : members) SetDeletionTime(t, member);
}

void Schema::SetClipboardTransfer(ClipboardTransfer* transfer) {
  transfer_ = transfer;
  clipboardStream_.SetClipboardTransfer(transfer);
}

void Schema::SetSheetSize(int32_t width, int32_t height) {
  NoteChanged();
  sheetWidth_ = width;
  sheetHeight_ = height;
}

// ---- Iteration ----------------------------------------------------------------

SchemaItem* Schema::Scan(int32_t from, uint16_t& index, uint16_t mask, uint32_t time) const {
  const uint32_t t = ResolveTime(time);
  for (int32_t i = from; i < used_; ++i) {
    SchemaItem* item = items_[static_cast<std::size_t>(i)].get();
    if (item && (item->flags & mask) == mask && IsAlive(t, item->creationTime, item->deletionTime)) {
      index = static_cast<uint16_t>(i);
      return item;
    }
  }
  return nullptr;
}

// Uses the sheet's single cursor, so a nested walk started this way would reset the outer one;
// nested loops need the Ex forms.
SchemaItem* Schema::GetFirstItem(uint16_t& index, uint16_t mask, uint32_t time) {
  cursor_ = Cursor{};
  return GetNextItemEx(cursor_, index, mask, time);
}

SchemaItem* Schema::GetNextItem(uint16_t& index, uint16_t mask, uint32_t time) {
  return GetNextItemEx(cursor_, index, mask, time);
}

SchemaItem* Schema::GetFirstItemEx(Cursor& cursor, uint16_t& index, uint16_t mask, uint32_t time) const {
  cursor = Cursor{};
  return GetNextItemEx(cursor, index, mask, time);
}

SchemaItem* Schema::GetNextItemEx(Cursor& cursor, uint16_t& index, uint16_t mask, uint32_t time) const {
  // The position is that of the last hit, so a later call starts one slot on. With hits at 0 and 2
  // and used_ at 3, the scans start at 0, 1 and 3.
  if (!cursor.first) ++cursor.position;
  cursor.first = false;
  SchemaItem* item = Scan(cursor.position, index, mask, time);
  cursor.position = item ? index : used_;
  return item;
}
