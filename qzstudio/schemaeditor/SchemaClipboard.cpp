// Schema: copy, cut and paste of sheet objects through the clipboard stream.
#include <memory>

#include "commons/streams/clipboard.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SheetFault.h"

namespace {

// One marker byte follows each object: a group of three is written with Y, Y, N.
constexpr uint8_t kMoreInGroup = 'Y';
constexpr uint8_t kGroupEnd = 'N';
constexpr uint32_t kClipboardVersion = 400;

// The extent of the objects last copied or cut by the sheet editor.
platform::Rect& EditorCopiedExtent() {
  // A single static shared by the sheets on the editor side, so an extent copied in one can be
  // read from another.
  static platform::Rect extent;
  return extent;
}

}  // namespace

platform::Rect Schema::GetCopiedExtent() const { return editorSide_ ? EditorCopiedExtent() : ownCopiedExtent_; }

void Schema::SetCopiedExtent(const platform::Rect& rect) {
  (editorSide_ ? EditorCopiedExtent() : ownCopiedExtent_) = rect;
}

bool Schema::Copy(const ClipboardObjectType& type) {
  platform::Rect extent;
  GetSelectionListExtent(extent);
  // Must precede the clipboard write, because WriteBlock fetches the extent through
  // GetCopiedExtent.
  SetCopiedExtent(extent);
  CopySelectionToClipboard(type);
  return true;
}

bool Schema::Cut(const ClipboardObjectType& type, uint8_t selectType) {
  const uint32_t t = GetCurrentTime();
  platform::Rect extent;
  GetSelectionListExtent(extent);
  SetCopiedExtent(extent);
  CopySelectionToClipboard(type);
  // The deletion belongs to time t and the new selection to t + 1, so at t = 7 the objects end at
  // 7 and the next one is selected for 8.
  DeleteSelection(false, t);
  SelectFirstOfType(t + 1, selectType);
  AdvanceTime(true);
  return true;
}

bool Schema::PasteAt(const ClipboardObjectType& type, int32_t dx, int32_t dy) {
  const uint32_t t = GetCurrentTime();
  const BlockRead read = ReadBlock(t, type);
  if (read == BlockRead::kNotStarted) return false;
  // The pasted objects were created at t, which is how they are found again; selecting them lets
  // MoveItems shift just these. A damaged block still gets this far, so the groups that were read
  // remain, selected and moved, although the result is false.
  SelectCreatedAtRecorded(t + 1, t);
  MoveItems(dx, dy, kMaskSelectedPrimary, t + 1);
  AdvanceTime(true);
  return read == BlockRead::kWhole;
}

int Schema::CopySelectionToClipboard(const ClipboardObjectType& type) {
  if (transfer_ == nullptr) {
    RaiseSheetFault("no clipboard transfer");
    return 0;
  }
  transfer_->SetObjectType(type);
  if (!clipboardStream_.Open("", kQC_Stream::kWrite, kQC_Stream::kClipboard)) {
    RaiseSheetFault("clipboard stream not opened");
    return 0;
  }
  const bool written = WriteBlock();
  // Only a completely written block is handed over, and that happens before the stream is closed.
  const int copied = written ? transfer_->CopyToClipboard() : 0;
  clipboardStream_.Close();
  return copied ? 1 : 0;
}

bool Schema::WriteBlock() {
  try {
    const platform::Rect extent = GetCopiedExtent();
    for (int32_t side : {extent.left, extent.top, extent.right, extent.bottom}) {
      clipboardStream_.WriteWord(static_cast<uint16_t>(side));
    }
    // The count goes ahead of the groups because the reader loops on it. Only primaries are
    // counted, since WriteGroup brings in the other members.
    uint16_t groups = 0;
    for (const SelectionEntry& entry : selection_)
      groups = static_cast<uint16_t>(groups + (IsPrimary(entry.object) ? 1 : 0));
    clipboardStream_.WriteWord(groups);
    for (const SelectionEntry& entry : selection_) {
      if (IsPrimary(entry.object) && !WriteGroup(entry.object)) return false;
    }
  } catch (const kQC_FileError&) {
    RaiseSheetFault("clipboard block not written");
    return false;
  }
  return true;
}

// The reader takes the first object of a group as its primary, so GroupMembers has to list the
// primary first.
int Schema::WriteGroup(uint16_t index) {
  std::vector<uint16_t> members;
  if (!GroupMembers(index, members)) return 0;
  for (std::size_t k = 0; k < members.size(); ++k) {
    SchemaObject* object = items_[members[k]]->object;
    if (object == nullptr) {
      RaiseSheetFault("group item without an object");
      return 0;
    }
    SerializeObject(object, clipboardStream_, kNoIndex);
    clipboardStream_.WriteByte(k + 1 < members.size() ? kMoreInGroup : kGroupEnd);
  }
  return 1;
}

int Schema::ReadClipboard(uint32_t t, const ClipboardObjectType& type) {
  return ReadBlock(t, type) == BlockRead::kWhole ? 1 : 0;
}

// kNotStarted means that neither history nor items were touched. After RecordHistory any failure
// gives kDamaged instead, and the groups inserted up to then stay in the sheet.
Schema::BlockRead Schema::ReadBlock(uint32_t t, const ClipboardObjectType& type) {
  clipboardStream_.SetVersion(kClipboardVersion);
  if (transfer_ == nullptr || !transfer_->ReadHeader() || !transfer_->IsObjectType(type)) return BlockRead::kNotStarted;
  if (!clipboardStream_.Open("", kQC_Stream::kRead, kQC_Stream::kClipboard)) {
    RaiseSheetFault("clipboard stream not opened");
    return BlockRead::kNotStarted;
  }
  RecordHistory(ET_INSERT, nullptr);
  BlockRead result = BlockRead::kWhole;
  try {
    uint16_t word = 0;
    // The four extent words are read only to move past them.
    for (int side = 0; side < 4; ++side) clipboardStream_.ReadWord(word);
    uint16_t groups = 0;
    clipboardStream_.ReadWord(groups);
    for (uint16_t g = 0; g < groups && result == BlockRead::kWhole; ++g) {
      uint16_t primary = kNoIndex;
      if (!ReadGroup(t, primary)) result = BlockRead::kDamaged;
    }
  } catch (const kQC_FileError&) {
    RaiseSheetFault("clipboard block ends early");
    result = BlockRead::kDamaged;
  }
  clipboardStream_.Close();
  return result;
}

SchemaObject* Schema::ReadObject(uint16_t groupLink, uint8_t& marker) {
  // The holder owns the object while the marker is read, so an exception from ReadByte releases
  // it. On return ownership passes to the caller, who may also get null together with a valid
  // marker.
  HeldSchemaObject object(SerializeObject(nullptr, clipboardStream_, groupLink), SchemaObjectReleaser{this});
  clipboardStream_.ReadByte(marker);
  return object.release();
}

// Takes over the object: the holder destroys it when no slot is found and lets go once the sheet
// has it. OnObjectInserted comes last because it needs the slot index.
bool Schema::InsertRead(SchemaObject* object, uint32_t t, uint16_t groupLink, uint16_t& index) {
  HeldSchemaObject held(object, SchemaObjectReleaser{this});
  object->SetGroupLink(groupLink);
  if (InsertObject(kItemInUse | kItemPrimary, t, kNeverDeleted, index, object) != 0) {
    index = kNoIndex;
    return false;
  }
  held.release();
  OnObjectInserted(object, index);
  return true;
}

// Reads on until a marker other than 'Y'. With an unreadable primary the members are still read,
// then destroyed, so that the stream stands at the next group; that counts as success. Only a lack
// of room returns 0.
int Schema::ReadGroup(uint32_t t, uint16_t& out) {
  out = kNoIndex;
  uint8_t marker = kGroupEnd;
  SchemaObject* primary = ReadObject(kNoIndex, marker);
  bool dropped = false;
  if (primary == nullptr) {
    RaiseSheetFault("group primary not read: its members are dropped");
    dropped = true;
  } else if (!InsertRead(primary, t, kNoIndex, out)) {
    RaiseSheetFault("no room for a pasted object");
    return 0;
  }
  while (marker == kMoreInGroup) {
    SchemaObject* member = ReadObject(out, marker);
    // The marker was already updated, so skipping an unreadable member does not upset the loop.
    if (member == nullptr) continue;
    if (dropped) {
      DestroyObject(member);
      continue;
    }
    uint16_t index = kNoIndex;
    if (!InsertRead(member, t, out, index)) {
      RaiseSheetFault("no room for a pasted object");
      return 0;
    }
  }
  return 1;
}
