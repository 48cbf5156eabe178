// Schema: the in-memory object database of one sheet.
//
// A table of item slots, each holding one sheet object with its bookkeeping: state
// flags, the links that tie the objects of one group together, and the creation
// and deletion times that make undo and redo possible. An item is alive at time t
// when creation < t <= deletion (unsigned); an edit never changes an object in
// place but closes windows and opens new ones, and undo and redo move the current
// time between recorded steps. The sheet also keeps the selection list, the
// selection history and the clipboard stream.
//
// Every user step is: Synchronize (through GetCurrentTime), the step's first
// history entry, the changes stamped with the current time, one AdvanceTime.
//
// Internal faults report 3500 (SheetFault.h) and answer failure with the tables
// consistent. User-interface thread only (the build's scratch sheets live on their
// own thread and never touch the editor's process-wide clipboard state).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "qzstudio/schemaeditor/SchemaConstants.h"
#include "qzstudio/schemaeditor/SchemaObject.h"
#include "qzstudio/schemaeditor/SelectionRecord.h"

class ClipboardTransfer;

// Item flags.
enum SchemaItemFlag : uint16_t {
  kItemInUse = 0x01,
  kItemPrimary = 0x02,
  kItemMarker = 0x04,  // left out of the selection-list extent
  kItemSelected = 0x10,
  kItemEvidenced = 0x20,
  kItemUnderModify = 0x40,
  kItemVisited = 0x80,  // visited by the selection pass now running
};

// Iteration masks in use.
inline constexpr uint16_t kMaskInUse = 1;
inline constexpr uint16_t kMaskSelected = 17;
inline constexpr uint16_t kMaskSelectedPrimary = 19;

inline constexpr uint32_t kNeverDeleted = 0xFFFFFFFD;   // -3
inline constexpr uint32_t kFreeSlotTime = 0xFFFFFFFF;   // -1
inline constexpr uint32_t kAtCurrentTime = 0xFFFFFFFE;  // -2: iterate at the current time

struct SchemaItem {
  uint16_t order = 0;        // the object's order word, copied at insertion
  uint16_t next = kNoIndex;  // next member of the group chain
  uint16_t link = kNoIndex;  // member: its primary; primary: none; free slot: next free slot
  uint16_t groupHead = kNoIndex;
  uint16_t flags = 0;
  SchemaObject* object = nullptr;  // owned, released through DestroyObject
  uint16_t selectionPosition = 0;
  uint32_t creationTime = kFreeSlotTime;
  uint32_t deletionTime = kFreeSlotTime;
};

struct SelectionEntry {
  uint16_t object = kNoIndex;
  uint16_t copy = kNoIndex;  // the item's copy while a modification runs
  uint16_t marks = 0;        // kMarkSelected, kMarkEvidenced
};

// History event kinds (the names of the event dump).
enum HistoryEventKind : uint8_t { ET_NONE = 0, ET_SELECT = 1, ET_DELETE = 2, ET_MODIFY = 3, ET_INSERT = 4 };

struct HistoryEntry {
  uint8_t kind = ET_NONE;
  uint32_t time = 0;
  std::optional<SelectionRecord> record;
};

class Schema;

// Releases an object through its sheet (DestroyObject) unless it was handed on.
struct SchemaObjectReleaser {
  Schema* sheet;
  void operator()(SchemaObject* object) const;
};
using HeldSchemaObject = std::unique_ptr<SchemaObject, SchemaObjectReleaser>;

class Schema {
 public:
  static constexpr int kHistorySize = 8;
  static constexpr uint32_t kCompactionTime = 9998;
  static constexpr uint16_t kMarkSelected = 1;
  static constexpr uint16_t kMarkEvidenced = 2;
  // Selection modes.
  static constexpr uint8_t kModeEvidencePrimary = 1;
  static constexpr uint8_t kModeWholeGroup = 2;
  // History states.
  static constexpr uint8_t kStateFresh = 1;
  static constexpr uint8_t kStateCanRedo = 2;
  static constexpr uint8_t kStateUndoneItems = 8;
  // Clone modes.
  static constexpr int kClonePrimary = 1;
  static constexpr int kCloneMember = 9;

  Schema();
  virtual ~Schema();
  Schema(const Schema&) = delete;
  Schema& operator=(const Schema&) = delete;

  // ---- Virtual operations -------------------------------------------------------
  // Writes `object` (storing stream) or reads a new object linked to `groupLink`;
  // answers the object, null when none.
  virtual SchemaObject* SerializeObject(SchemaObject* object, kQC_Stream& stream, uint16_t groupLink);
  // A short text for the database dump.
  virtual std::string DescribeObject(uint16_t index, const SchemaObject* object);
  virtual int OnInit() { return 1; }
  virtual void Synchronize() {}
  virtual void OnNetsChanged() {}
  virtual SchemaObject* CloneObject(SchemaObject* object, int mode);
  virtual bool OnLinkChanged(SchemaObject* copy, SchemaObject* source, uint16_t copyIndex, int mode);
  // Releases an object the database owns (deletes it). A sheet that overrides it
  // calls Free in its own destructor, while the override is still in place.
  virtual void DestroyObject(SchemaObject* object);
  virtual bool OnObjectInserted(SchemaObject* object, uint16_t index);
  virtual int OnModified() { return 0; }

  // ---- Storage ----------------------------------------------------------------
  // Allocates the tables for `capacity` slots (1 to 32767), then OnInit.
  bool Init(int16_t capacity);
  void Free();
  void Clear();
  // 0 with the new index written; 1 when the database is full or memory ran out
  // (nothing changed then).
  int InsertItem(uint16_t flags, uint32_t creation, uint32_t deletion, uint16_t& index, uint16_t groupLink,
                 uint16_t order, SchemaObject* object);
  int InsertObject(uint16_t flags, uint32_t creation, uint32_t deletion, uint16_t& index, SchemaObject* object);
  int AddObject(SchemaObject* object, uint16_t flags, bool select, uint16_t& index, bool newStep);
  // Frees the slot at once (a member leaves its group chain).
  void DeleteItem(uint16_t index);
  // Frees every item of the group walked from the index, then the index itself.
  void DeleteGroup(uint16_t index);
  void SetObject(uint16_t index, SchemaObject* object);
  bool HasRoomForSelection() const { return freeCount_ >= SelectionCount(); }
  SchemaItem* GetItem(uint16_t index) const;
  SchemaObject* GetObject(uint16_t index) const;
  uint8_t GetObjectType(uint16_t index) const;
  uint8_t GetObjectSubType(uint16_t index) const;
  int GetItemCount() const { return used_; }
  int GetCapacity() const { return capacity_; }
  int GetActiveCount() const { return activeCount_; }
  // Grows with every change the database sees: insertions, deletions, moves, time
  // steps, undo and redo, a new size. What is kept of the objects' places (the
  // renderer's index) is stale once it moved; a change made outside those ways
  // tells it with NoteChanged.
  uint32_t GetRevision() const { return revision_; }
  void NoteChanged() { ++revision_; }
  int GetFreeCount() const { return freeCount_; }
  int GetFirstHole() const { return firstHole_; }
  bool IsPrimary(uint16_t index) const { return HasFlag(index, kItemPrimary); }
  bool IsSelected(uint16_t index) const { return HasFlag(index, kItemSelected); }
  bool IsEvidenced(uint16_t index) const { return HasFlag(index, kItemEvidenced); }
  bool IsItemDeleted(uint16_t index) const;
  static bool IsAlive(uint32_t t, uint32_t creation, uint32_t deletion) { return creation < t && t <= deletion; }
  SchemaObject* FindGroupMember(uint16_t primary, uint16_t order) const;
  SchemaObject* FindObjectByType(uint8_t type, uint8_t subType) const;
  void SetDeletionTime(uint32_t t, uint16_t index);
  void SetGroupDeletionTime(uint32_t t, uint16_t index);
  bool IsEditMode(uint8_t mode) const { return editMode_ == mode; }
  uint8_t GetEditMode() const { return editMode_; }
  void SetEditMode(uint8_t mode) { editMode_ = mode; }
  void SetClipboardTransfer(ClipboardTransfer* transfer);
  ClipboardTransfer* GetClipboardTransfer() const { return transfer_; }
  void SetPickRadius(int16_t radius) { pickRadius_ = radius; }
  int16_t GetPickRadius() const { return pickRadius_; }
  int32_t GetHitTolerance() const { return 0; }
  void SetSheetSize(int32_t width, int32_t height);
  int32_t GetSheetWidth() const { return sheetWidth_; }
  int32_t GetSheetHeight() const { return sheetHeight_; }
  // An editor-side sheet shares the process-wide copied extent (copy, cut and paste
  // of the sheet editor); any other sheet keeps its own and never touches the
  // editor's. Off at construction.
  void SetEditorSide(bool on) { editorSide_ = on; }
  bool IsEditorSide() const { return editorSide_; }

  // ---- Iteration ----------------------------------------------------------------
  struct Cursor {
    int32_t position = 0;
    bool first = true;
  };
  // Items whose flags hold every bit of the mask and that are alive at `time`
  // (kAtCurrentTime: now); null when there are no more.
  SchemaItem* GetFirstItem(uint16_t& index, uint16_t mask, uint32_t time);
  SchemaItem* GetNextItem(uint16_t& index, uint16_t mask, uint32_t time);
  SchemaItem* GetFirstItemEx(Cursor& cursor, uint16_t& index, uint16_t mask, uint32_t time) const;
  SchemaItem* GetNextItemEx(Cursor& cursor, uint16_t& index, uint16_t mask, uint32_t time) const;

  // ---- Time, history, undo and redo --------------------------------------------
  uint32_t GetCurrentTime();
  uint32_t GetTimeStamp() const { return currentTime_; }
  uint32_t GetMaximumTime() const { return maximumTime_; }
  uint32_t AdvanceTime(bool notifyNets);
  // Whether the step AdvanceTime closed last created or deleted an item; a step that
  // only selected did not change the sheet.
  bool StepChangedItems() const { return stepChangedItems_; }
  bool RecordHistory(uint8_t kind, const SelectionRecord* record);
  bool CanUndo() const;
  bool CanRedo() const;
  int Undo();
  int Redo();
  int OnHistoryStep() { return 1; }
  void GetLastCreatedAtTimeRef(int extra);
  uint32_t StartModify();
  bool EndModify(uint32_t t);
  bool NotifyCopies();
  bool DeleteSelection(bool newStep, uint32_t t);
  void SetSelectionDeletionTime(uint32_t t);
  void MarkSelectedDeleted();
  void CloneSelection();
  bool SwitchSelectionToCopies(uint32_t t);
  bool RecordModify(bool newStep);
  void ResetHistory();
  // Copies one group; the current time, or 0 when the item is not a primary or a
  // copy failed.
  uint32_t CloneGroup(uint16_t& copy, uint16_t primary, uint16_t position);
  int GetHistoryCount() const { return historyCount_; }
  const HistoryEntry& GetHistoryEntry(int i) const { return history_[static_cast<std::size_t>(i)]; }
  uint8_t GetHistoryState() const { return historyState_; }

  // ---- Selection ----------------------------------------------------------------
  int GetSelectionCount() const { return SelectionCount(); }
  // The entry at `position`; an empty entry outside the list.
  const SelectionEntry& GetSelectionEntry(int position) const;
  uint16_t GetSelectionObjectIndex(int position) const { return GetSelectionEntry(position).object; }
  uint16_t GetSelectionPosition(uint16_t index) const;
  uint16_t GetSelectionMarks(int position) const { return GetSelectionEntry(position).marks; }
  void SetSelectionMarks(int position, uint16_t marks);
  void SetSelectionCopy(int position, uint16_t copy);
  bool AppendSelectionEntry(const SelectionEntry& entry);
  void MarkVisited(uint16_t index);
  void DeselectAll();
  int CountSelectedOfType(uint8_t type) const;
  uint8_t GetSelectionMode() const { return selectionMode_; }
  void SetSelectionMode(uint8_t mode) { selectionMode_ = mode; }
  bool CanCut() const { return SelectionCount() > 0; }
  bool CanCopy() const { return SelectionCount() > 0; }
  bool CanPaste(const ClipboardObjectType& type) const;

  // Performs one history event of `kind` (ET_...) with a selection record of its
  // own kind; answers the step time.
  uint32_t ApplySelection(bool newStep, uint8_t kind, SelectionRecord* record, uint8_t* changed);
  void ApplySelectionRecord(const SelectionRecord& record, uint32_t referenceTime);
  void SetSelectionRecord(int which, const SelectionRecord& record);
  const SelectionRecord& GetActiveSelectionRecord() const { return activeRecord_; }
  const SelectionRecord& GetBaseSelectionRecord() const { return baseRecord_; }
  bool SelectItem(uint16_t index, bool withGroup);
  bool SelectOnly(uint16_t index);
  void SelectByRecord(const SelectionRecord& record);
  void SelectCreatedAt(uint32_t t, uint32_t creation);
  void SelectCreatedAtRecorded(uint32_t t, uint32_t creation);
  void SelectObjectAtIndex(uint16_t index);
  bool SelectNone();
  bool SelectFirstOfType(uint32_t t, uint8_t type);

  // ---- Hit tests, extents, grid -------------------------------------------------
  bool HitTestSelected(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit);
  bool HitTestType(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit, uint8_t type);
  void GetSelectionListExtent(platform::Rect& rect) const;
  void GetSelectedObjectsExtent(platform::Rect& rect, bool byPoints) const;
  void GetAllObjectsExtent(platform::Rect& rect, platform::Size* size) const;
  static void UnionRect(platform::Rect& rect, const platform::Rect& other, bool first);
  static int32_t RoundToGrid(int32_t value, int32_t grid, bool downward);
  static void SnapRectOutward(platform::Rect& rect, int32_t grid);
  static void SnapRectInward(platform::Rect& rect, int32_t grid);
  static void SnapToGrid(int32_t& value, int32_t grid);
  static bool IsRectInside(const platform::Rect& outer, const platform::Rect& inner);

  // ---- Moving -------------------------------------------------------------------
  void MoveObject(uint16_t index, int32_t dx, int32_t dy);
  void MoveObjectGroup(uint16_t index, int32_t dx, int32_t dy);
  void MoveItems(int32_t dx, int32_t dy, uint16_t mask, uint32_t time);

  // ---- Clipboard ----------------------------------------------------------------
  bool Copy(const ClipboardObjectType& type);
  bool Cut(const ClipboardObjectType& type, uint8_t selectType);
  // Pastes the clipboard block at the offset as one step; false when no block was
  // read whole (what was inserted stays, in the same step).
  bool PasteAt(const ClipboardObjectType& type, int32_t dx, int32_t dy);
  int CopySelectionToClipboard(const ClipboardObjectType& type);
  int ReadClipboard(uint32_t t, const ClipboardObjectType& type);
  // Writes the group of the primary at `index`; 0 when an item of it has no object.
  int WriteGroup(uint16_t index);
  // Reads one group and inserts it created at t; `out` takes the primary's index. 0
  // when an insertion failed (the objects inserted before stay).
  int ReadGroup(uint32_t t, uint16_t& out);
  platform::Rect GetCopiedExtent() const;
  void SetCopiedExtent(const platform::Rect& rect);
  kQC_Stream& GetClipboardStream() { return clipboardStream_; }

  // ---- Diagnostics --------------------------------------------------------------
  void DumpDatabase(const char* path);
  std::string FormatDatabase();
  void DumpEvents(const char* path) const;
  std::string FormatEvents() const;

 private:
  int SelectionCount() const { return static_cast<int>(selection_.size()); }
  bool HasFlag(uint16_t index, uint16_t flag) const;
  SchemaItem* InUse(uint16_t index) const;
  // The items of the group walked from `index`: its link chain, then its next chain.
  // False (after internal error 3500) when a chain is broken.
  bool GroupMembers(uint16_t index, std::vector<uint16_t>& members) const;
  void UnlinkMember(uint16_t index);
  SchemaItem* Scan(int32_t from, uint16_t& index, uint16_t mask, uint32_t time) const;
  uint32_t ResolveTime(uint32_t time) const { return time == kAtCurrentTime ? currentTime_ : time; }
  bool IsAliveNow(const SchemaItem& item) const { return IsAlive(currentTime_, item.creationTime, item.deletionTime); }
  void TakeSnapshot();
  bool CreatedOrDeletedAt(uint32_t t) const;
  void RestoreFlags(uint32_t s);
  void Compact();
  void DropOldestEntries();
  void RemoveRedoTail();
  void PurgeDeleted();
  void ClearHistory();
  void Append(uint16_t index, uint16_t marks);
  void SelectGroupItems(uint16_t primary);
  enum class BlockRead { kNotStarted, kDamaged, kWhole };
  BlockRead ReadBlock(uint32_t t, const ClipboardObjectType& type);
  bool WriteBlock();
  SchemaObject* ReadObject(uint16_t groupLink, uint8_t& marker);
  bool InsertRead(SchemaObject* object, uint32_t t, uint16_t groupLink, uint16_t& index);
  std::string FormatItemLine(uint16_t index, int& runningCount);
  platform::Rect LiveExtent(uint16_t mask, bool byPoints) const;
  bool HitTestWalk(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit, uint16_t mask,
                   uint8_t type);

  std::vector<std::unique_ptr<SchemaItem>> items_;
  std::vector<SelectionEntry> selection_;
  uint8_t historyState_ = kStateFresh;
  SelectionRecord baseRecord_;
  SelectionRecord activeRecord_;
  uint8_t selectionMode_ = 10;
  int32_t sheetWidth_ = 0;
  int32_t sheetHeight_ = 0;
  int32_t capacity_ = 0;
  int32_t firstHole_ = 0;
  int32_t used_ = 0;
  int32_t activeCount_ = 0;
  int32_t freeCount_ = 0;
  Cursor cursor_;
  int32_t historyCount_ = 0;
  std::array<HistoryEntry, kHistorySize> history_;
  uint32_t currentTime_ = 0;
  uint32_t revision_ = 0;
  uint32_t maximumTime_ = 0;
  uint8_t lastSnapshot_ = 0;
  std::vector<uint16_t> snapshots_;  // kHistorySize flag copies per slot, 0xFFFF = never written
  uint8_t editMode_ = kEditModePointer;
  bool deletionsPending_ = false;
  bool stepChangedItems_ = false;
  ClipboardTransfer* transfer_ = nullptr;
  kQC_Stream clipboardStream_;
  int16_t pickRadius_ = 0;
  bool editorSide_ = false;
  platform::Rect ownCopiedExtent_;
};
