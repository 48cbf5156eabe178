// Schema: the selection list, selecting by records and groups, hit tests, extents,
// grid rounding and moving.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "commons/streams/clipboard.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SheetFault.h"

const SelectionEntry& Schema::GetSelectionEntry(int position) const {
  // One shared empty entry, so the returned reference is valid for a position out of range too.
  static const SelectionEntry kNone;
  return position >= 0 && position < SelectionCount() ? selection_[static_cast<std::size_t>(position)] : kNone;
}

uint16_t Schema::GetSelectionPosition(uint16_t index) const {
  const SchemaItem* item = GetItem(index);
  return item ? item->selectionPosition : kNoIndex;
}

void Schema::SetSelectionMarks(int position, uint16_t marks) {
  // Changes the entry alone. The item's flags do not follow; SelectItem updates both when it
  // promotes a primary.
  if (position >= 0 && position < SelectionCount()) selection_[static_cast<std::size_t>(position)].marks = marks;
}

void Schema::SetSelectionCopy(int position, uint16_t copy) {
  if (position >= 0 && position < SelectionCount()) selection_[static_cast<std::size_t>(position)].copy = copy;
}

bool Schema::AppendSelectionEntry(const SelectionEntry& entry) {
  SchemaItem* item = InUse(entry.object);
  if (item == nullptr || SelectionCount() >= capacity_) return false;
  // Taken before the push, the size is the position the new entry will get: with three entries
  // listed, the item gets position 3.
  item->selectionPosition = static_cast<uint16_t>(selection_.size());
  selection_.push_back(entry);
  return true;
}

void Schema::MarkVisited(uint16_t index) {
  SchemaItem* item = GetItem(index);
  // SelectItem takes a visited item for one already dealt with, so a group member marked here is
  // not added by a later SelectItem on it.
  if (item) item->flags |= kItemVisited;
}

void Schema::DeselectAll() {
  selection_.clear();
  // Goes over every used slot, not just the listed items, because flags can be set without a list
  // entry, as MarkVisited does. The selectionPosition of an item is not reset, so it means nothing
  // while the visited flag is clear.
  for (int32_t i = 0; i < used_; ++i) {
    SchemaItem* item = items_[static_cast<std::size_t>(i)].get();
    if (item) item->flags &= static_cast<uint16_t>(~(kItemSelected | kItemEvidenced | kItemUnderModify | kItemVisited));
  }
}

int Schema::CountSelectedOfType(uint8_t type) const {
  int count = 0;
  for (const SelectionEntry& entry : selection_) {
    const SchemaObject* object = GetObject(entry.object);
    // Only primaries count, so a component selected together with its labels counts once. Type 255
    // stands for any type.
    if (IsPrimary(entry.object) && object && (type == 255 || object->GetType() == type)) ++count;
  }
  return count;
}

bool Schema::CanPaste(const ClipboardObjectType& type) const {
  return transfer_ != nullptr && transfer_->IsObjectType(type);
}

// Marks an item selected as part of a group and appends its entry.
void Schema::Append(uint16_t index, uint16_t marks) {
  // The index is not checked: it must name an existing item, which SelectItem makes sure of with
  // InUse before it calls.
  SchemaItem& item = *items_[index];
  item.flags |= kItemVisited;
  if (marks == kMarkEvidenced) {
    // Evidenced and under modification exclude each other, so each branch clears the other's flag.
    // The selected flag is not cleared here.
    item.flags = static_cast<uint16_t>((item.flags | kItemEvidenced) & ~kItemUnderModify);
  } else {
    item.flags = static_cast<uint16_t>((item.flags | kItemSelected | kItemUnderModify) & ~kItemEvidenced);
  }
  AppendSelectionEntry(SelectionEntry{index, 0, marks});
}

void Schema::SelectGroupItems(uint16_t primary) {
  std::vector<uint16_t> members;
  GroupMembers(primary, members);
  // Position 0 is taken to be the primary, which SelectItem has dealt with itself. The other
  // members are added unless they are already selected.
  for (std::size_t i = 1; i < members.size(); ++i) {
    if (!(items_[members[i]]->flags & kItemSelected)) Append(members[i], kMarkSelected);
  }
}

// Selects by group. A member passes the call on to its primary, and the primary lists the group.
// With withGroup the primary is listed as selected; without it, it is listed as evidenced if
// kModeEvidencePrimary is set, and otherwise only the other members are listed. False means a slot
// not in use, a full list, an item without an object or a member without a usable link.
bool Schema::SelectItem(uint16_t index, bool withGroup) {
  SchemaItem* item = InUse(index);
  if (item == nullptr) return false;
  const bool primary = (item->flags & kItemPrimary) != 0;
  if (item->flags & kItemVisited) {
    if (!primary) return true;
    // A primary visited earlier may be only evidenced. It is promoted to selected in its flags and
    // in its existing entry, so it gets no second one.
    item->flags = static_cast<uint16_t>((item->flags | kItemSelected | kItemUnderModify) & ~kItemEvidenced);
    if (item->selectionPosition < selection_.size()) {
      SelectionEntry& entry = selection_[item->selectionPosition];
      entry.marks = static_cast<uint16_t>((entry.marks | kMarkSelected) & ~kMarkEvidenced);
    }
    return true;
  }
  if (SelectionCount() >= capacity_) return false;
  if (primary) {
    if (withGroup) Append(index, kMarkSelected);
    // The flags are read again after the line above: Append has set kItemSelected when withGroup
    // was true, which keeps the primary from being listed twice.
    if ((selectionMode_ & kModeEvidencePrimary) && !(item->flags & kItemSelected)) Append(index, kMarkEvidenced);
    SelectGroupItems(index);
    return true;
  }
  if (item->object == nullptr) return false;
  const uint16_t link = item->object->GetGroupLink();
  // A link to the item itself would make the call below repeat without end, so it is refused like
  // a missing link.
  if (link == kNoIndex || link == index) {
    RaiseSheetFault("group member without a primary");
    return false;
  }
  return SelectItem(link, (selectionMode_ & kModeWholeGroup) != 0);
}

bool Schema::SelectOnly(uint16_t index) {
  // The old selection is gone even when the index is not in use; the result is true in that case
  // as well.
  DeselectAll();
  SelectItem(index, false);
  return true;
}

void Schema::SelectCreatedAt(uint32_t t, uint32_t creation) {
  DeselectAll();
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kItemInUse | kItemPrimary, t); item;
       item = GetNextItemEx(cursor, index, kItemInUse | kItemPrimary, t)) {
    // The walk yields primaries only, and SelectItem brings in their members, whose own creation
    // times are not compared.
    if (item->creationTime == creation) SelectItem(index, true);
  }
}

void Schema::SelectCreatedAtRecorded(uint32_t t, uint32_t creation) {
  const SelectionRecord record = SelectionRecord::CreatedAt(creation);
  // Recorded first, then applied. SelectCreatedAt itself writes no history, so it can also serve
  // ApplySelectionRecord without a second record.
  RecordHistory(ET_SELECT, &record);
  SelectCreatedAt(t, creation);
}

void Schema::SelectObjectAtIndex(uint16_t index) {
  SelectionRecord record;
  record.kind = SelectionRecord::SELECTION_OBJECT_AT_INDEX;
  record.objectIndex = index;
  RecordHistory(ET_SELECT, &record);
  SelectOnly(index);
}

bool Schema::SelectNone() {
  const SelectionRecord record;
  RecordHistory(ET_SELECT, &record);
  DeselectAll();
  return true;
}

bool Schema::SelectFirstOfType(uint32_t t, uint8_t type) {
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kMaskInUse, t); item;
       item = GetNextItemEx(cursor, index, kMaskInUse, t)) {
    if (item->object && item->object->GetType() == type) {
      // Leaves the walk at once with the first match. When nothing matches, an empty selection is
      // recorded and applied instead, and the result is still true.
      SelectObjectAtIndex(index);
      return true;
    }
  }
  SelectNone();
  return true;
}

void Schema::SelectByRecord(const SelectionRecord& record) {
  const auto started = std::chrono::steady_clock::now();
  DeselectAll();
  const platform::Rect area{record.left, record.top, record.right, record.bottom};
  std::optional<uint16_t> candidate;
  platform::Size candidateSize;
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kMaskInUse, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, kMaskInUse, kAtCurrentTime)) {
    SchemaObject* object = item->object;
    if (object == nullptr) continue;
    if (record.kind == SelectionRecord::SELECTION_ALL) {
      SelectItem(index, true);
    } else if (record.kind == SelectionRecord::SELECTION_AREA) {
      platform::Rect extent;
      // The extent must lie wholly inside the area, though it may touch the edges. An object that
      // gives no extent is never selected by area.
      if (object->GetExtent(extent, nullptr) && IsRectInside(area, extent)) SelectItem(index, true);
    } else if (record.kind == SelectionRecord::SELECTION_POINT) {
      platform::Rect second;
      SchemaHitRecord hit;
      if (!object->HitTest(platform::Point{record.x, record.y}, &second, record.hitMode, hit, GetHitTolerance())) {
        continue;
      }
      platform::Rect extent;
      platform::Size size;
      object->GetPicksExtent(extent, &size);
      // Of all objects under the point the smallest is wanted. A later one replaces the candidate
      // only if neither its width nor its height is larger: 40 by 20 gives way to 10 by 10 or to
      // another 40 by 20, but not to 10 by 30.
      if (!candidate || (size.cx <= candidateSize.cx && size.cy <= candidateSize.cy)) {
        candidate = index;
        candidateSize = size;
      }
    }
  }
  // Selected after the walk, since only then is it known that no smaller object follows.
  if (candidate) SelectItem(*candidate, true);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  TraceSheet(platform::Format("Schema::Select: %d\n", static_cast<int32_t>(elapsed.count())).c_str());
}

void Schema::ApplySelectionRecord(const SelectionRecord& record, uint32_t referenceTime) {
  // These calls write no history, so ApplySelection can record the step once, after it knows the
  // outcome. The reference time matters only for a selection by creation time; the kinds that need
  // a search of the sheet go to SelectByRecord.
  switch (record.kind) {
    case SelectionRecord::SELECTION_CREATED_AT_TIME: SelectCreatedAt(currentTime_, referenceTime); break;
    case SelectionRecord::SELECTION_OBJECT_AT_INDEX: SelectOnly(record.objectIndex); break;
    case SelectionRecord::SELECTION_NONE: DeselectAll(); break;
    default: SelectByRecord(record); break;
  }
}

// Only stores the record: 0 sets the base one, any other number the active one. The selection
// itself stays as it is.
void Schema::SetSelectionRecord(int which, const SelectionRecord& record) {
  (which == 0 ? baseRecord_ : activeRecord_) = record;
}

uint32_t Schema::ApplySelection(bool newStep, uint8_t kind, SelectionRecord* record, uint8_t* changed) {
  // The returned time is taken before any AdvanceTime below, so it is the time of the step itself
  // and not of the one after.
  const uint32_t t = newStep ? GetCurrentTime() : currentTime_;
  // Cleared first, so each early return reports no change; only a recorded selection sets it to 1.
  if (changed) *changed = 0;
  switch (kind) {
    case ET_SELECT: {
      if (record == nullptr) return t;
      const int before = SelectionCount();
      activeRecord_ = *record;
      // A record of what was created at a time selects by its own time.
      ApplySelectionRecord(activeRecord_, record->time);
      // Nothing was selected before or after, as with a click on empty ground twice, so neither a
      // history record nor a time step is made.
      if (before == 0 && SelectionCount() == 0) return t;
      // A search that found nothing but dropped an earlier selection is stored as a plain
      // deselection, in the caller's record too.
      if (SelectionCount() == 0) record->kind = activeRecord_.kind = SelectionRecord::SELECTION_NONE;
      RecordHistory(ET_SELECT, record);
      if (newStep) AdvanceTime(true);
      if (changed) *changed = 1;
      return t;
    }
    // The items are marked before the history is written; from there on deleting runs like
    // inserting.
    case ET_DELETE: MarkSelectedDeleted(); [[fallthrough]];
    case ET_INSERT:
      RecordHistory(kind, record);
      if (newStep) AdvanceTime(true);
      return t;
    // Unlike the other kinds, a modification does not advance the time, even when newStep is set.
    case ET_MODIFY: RecordHistory(kind, record); return t;
    default: return t;
  }
}

// ---- Hit tests, extents, grid -------------------------------------------------

// Walks the live items that hold the mask (and, unless 0, have objects of the type)
// and stops at the first object hit.
bool Schema::HitTestWalk(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit, uint16_t mask,
                         uint8_t type) {
  hit.hit = 0;
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, mask, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, mask, kAtCurrentTime)) {
    // Type 0 stands for any type. Items passed over here do not change the index in the record.
    if (item->object == nullptr || (type != 0 && item->object->GetType() != type)) continue;
    hit.index = index;
    if (item->object->HitTest(point, area, mode, hit, GetHitTolerance())) {
      hit.hit = 1;
      return true;
    }
  }
  return false;
}

bool Schema::HitTestType(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
                         uint8_t type) {
  return HitTestWalk(point, area, mode, hit, kMaskInUse, type);
}

bool Schema::HitTestSelected(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit) {
  return HitTestWalk(point, area, mode, hit, kMaskSelected, 0);
}

void Schema::GetSelectionListExtent(platform::Rect& rect) const {
  rect = platform::Rect{};
  bool first = true;
  for (const SelectionEntry& entry : selection_) {
    const SchemaItem* item = GetItem(entry.object);
    // Entries that are merely evidenced and items flagged as markers do not widen the extent.
    if (!(entry.marks & kMarkSelected) || !item || !item->object || (item->flags & kItemMarker)) continue;
    platform::Rect extent;
    item->object->GetPicksExtent(extent, nullptr);
    UnionRect(rect, extent, first);
    first = false;
  }
}

// The union of the pick-point (or hit-area) extents of the live objects whose items
// hold the mask; all zero when there is none.
platform::Rect Schema::LiveExtent(uint16_t mask, bool byPoints) const {
  platform::Rect rect{};
  bool first = true;
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, mask, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, mask, kAtCurrentTime)) {
    if (item->object == nullptr) continue;
    platform::Rect extent;
    // A single pick at (10, 10) with radius 4 spans 10 to 10 by points and 6 to 14 by areas.
    if (byPoints) {
      item->object->GetPicksExtent(extent, nullptr);
    } else {
      item->object->GetAreasExtent(extent, nullptr);
    }
    UnionRect(rect, extent, first);
    first = false;
  }
  return rect;
}

void Schema::GetSelectedObjectsExtent(platform::Rect& rect, bool byPoints) const {
  rect = LiveExtent(kMaskSelected, byPoints);
}

void Schema::GetAllObjectsExtent(platform::Rect& rect, platform::Size* size) const {
  rect = LiveExtent(kMaskInUse, true);
  if (size) *size = platform::Size{rect.right - rect.left, rect.bottom - rect.top};
}

void Schema::UnionRect(platform::Rect& rect, const platform::Rect& other, bool first) {
  // The first rectangle is copied, not merged: merging objects at 100 to 200 and 300 to 400 into
  // an all-zero start would give a left edge of 0 instead of 100.
  if (first) {
    rect = other;
    return;
  }
  rect.left = std::min(rect.left, other.left);
  rect.top = std::min(rect.top, other.top);
  rect.right = std::max(rect.right, other.right);
  rect.bottom = std::max(rect.bottom, other.bottom);
}

int32_t Schema::RoundToGrid(int32_t value, int32_t grid, bool downward) {
  if (grid <= 0) return value;
  // Widened to 64 bits because the magnitude of the lowest 32-bit value does not fit in 32.
  int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  if (magnitude % grid != 0) {
    // On a grid of 8, 13 becomes 8 downward and 16 upward; 16 has no remainder and stays in both
    // cases.
    magnitude = (!downward || value < 0) ? (magnitude / grid + 1) * grid : magnitude / grid * grid;
  }
  return static_cast<int32_t>(value < 0 ? -magnitude : magnitude);
}

void Schema::SnapRectOutward(platform::Rect& rect, int32_t grid) {
  // On a grid of 8 the rectangle 3, 5, 13, 21 grows to 0, 0, 16, 24.
  rect = platform::Rect{RoundToGrid(rect.left, grid, true), RoundToGrid(rect.top, grid, true),
                        RoundToGrid(rect.right, grid, false), RoundToGrid(rect.bottom, grid, false)};
}

void Schema::SnapRectInward(platform::Rect& rect, int32_t grid) {
  // On a grid of 8 the rectangle 3, 5, 13, 21 shrinks to 8, 8, 8, 16. A side that lies between two
  // grid lines crosses over: 3 to 7 becomes 8 to 0.
  rect = platform::Rect{RoundToGrid(rect.left, grid, false), RoundToGrid(rect.top, grid, false),
                        RoundToGrid(rect.right, grid, true), RoundToGrid(rect.bottom, grid, true)};
}

void Schema::SnapToGrid(int32_t& value, int32_t grid) {
  if (grid <= 0) return;
  // On a grid of 10, 14 has remainder 4 and becomes 10, while 15 has remainder 5 and becomes 10 *
  // (25 / 10) = 20.
  value = value % grid < grid / 2 ? grid * (value / grid) : grid * ((value + grid) / grid);
}

bool Schema::IsRectInside(const platform::Rect& outer, const platform::Rect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// ---- Moving -------------------------------------------------------------------

void Schema::MoveObject(uint16_t index, int32_t dx, int32_t dy) {
  NoteChanged();
  SchemaObject* object = GetObject(index);
  if (object == nullptr) return;
  for (int i = 0; i < object->GetPickCount(); ++i) {
    // The index is below the count, so the pick exists. It is rebuilt whole, which moves its hit
    // area along with the point and gives it the sheet's pickRadius_ in place of its former
    // radius.
    SchemaPick* pick = object->GetPick(i);
    *pick = SchemaObject::MakePick(platform::Point{pick->x + dx, pick->y + dy}, pickRadius_);
  }
}

void Schema::MoveObjectGroup(uint16_t index, int32_t dx, int32_t dy) {
  std::vector<uint16_t> members;
  GroupMembers(index, members);
  // Each member has picks of its own, so moving the primary alone would leave its labels behind.
  for (uint16_t member : members) MoveObject(member, dx, dy);
}

void Schema::MoveItems(int32_t dx, int32_t dy, uint16_t mask, uint32_t time) {
  NoteChanged();
  if (mask == 0) mask = 3;
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, mask, time); item;
       item = GetNextItemEx(cursor, index, mask, time)) {
    // The mask and time choose the items, and each one takes its group along.
    MoveObjectGroup(index, dx, dy);
  }
}
