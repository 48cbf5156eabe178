/*
 * Keeps the description of one dialog control and moves it to and from library streams whose
 * version decides which fields are present. The control owns at most one property record, replaced
 * only through SetPropertyStruct, together with the type it was made for. Serialize transfers the
 * window data and texts and ends with TransferProperties, which SerializeProperties also runs
 * alone. The same calls serve both directions; only when reading does ReadPropertyRecord build a
 * new record from the type and marker in the stream.
 */
#include "dialogmodel/kQC_DialogControlData.h"

#include "commons/streams/BinaryStreamBase.h"
#include "commons/streams/FieldTransfer.h"
#include "commons/streams/kQC_Stream.h"

namespace {

// Library versions that introduced fields of the control record.
constexpr uint16_t kVersionUniqueId = 208;
constexpr uint16_t kVersionEditLength = 210;
constexpr uint16_t kVersionFlags = 221;
constexpr uint16_t kVersionSpinFourth = 224;
constexpr uint16_t kVersionCheckFlag = 231;
constexpr uint16_t kVersionShade = 232;
constexpr uint16_t kVersionCheckBox = 238;
constexpr uint16_t kVersionComboBox = 240;
constexpr uint16_t kVersionSpinByte = 242;

// The code of an allocation failure while reading a property record.
constexpr unsigned short kRecordAllocationFailed = 99;

// Control types that get a record when created by type, and those that get a
// default record when read without one.
bool CreatedWithRecord(uint16_t type) { return type != kControlText && HasControlRecordType(type); }

// Digit, spin and combo box controls are left out, so when read without a record they stay without
// one.
bool ReadWithDefaultRecord(uint16_t type) {
  return type == kControlShade || type == kControlEdit || type == kControlCheckBox || type == kControlCheckFlag;
}

// The stored fields of each property record, in stream order.
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_Shade& r) { io.Since(kVersionShade, r.groupFlags); }
void TransferFields(FieldTransfer&, kQC_ControlDataStruct_Text&) {}
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_Edit& r) { io.Since(kVersionEditLength, r.maxLength); }
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_Digit& r) {
  io.Value(r.digitCount);
  io.Value(r.minimum);
  io.Value(r.maximum);
  io.Value(r.further1);
  io.Value(r.further2);
}
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_Spin& r) {
  io.Value(r.values[0]);
  io.Value(r.values[1]);
  io.Value(r.values[2]);
  io.Since(kVersionSpinFourth, r.values[3]);
  io.Since(kVersionSpinByte, r.byte);
}
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_CheckBox& r) {
  io.Since(kVersionCheckBox, r.associatedValue);
}
// The byte comes before the word, the reverse of the record's field order.
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_ComboBox& r) {
  io.Since(kVersionComboBox, r.resourceList);
  io.Since(kVersionComboBox, r.listFlags);
}
void TransferFields(FieldTransfer& io, kQC_ControlDataStruct_CheckFlag& r) { io.Since(kVersionCheckFlag, r.value); }

void TransferRecord(FieldTransfer& io, uint16_t type, kQC_ControlDataStruct_Base* record) {
  VisitControlRecordType(type, [&io, record](auto tag) {
    using Record = typename decltype(tag)::type;
    TransferFields(io, *static_cast<Record*>(record));
  });
}

}  // namespace

kQC_DialogControlData::kQC_DialogControlData() {
  Clear();
  Default(0);
}

// Runs the default constructor first because the assignment releases the record held so far and
// needs the members set up. An exception in the assignment then also runs the destructor.
kQC_DialogControlData::kQC_DialogControlData(const kQC_DialogControlData& other) : kQC_DialogControlData() {
  *this = other;
}

kQC_DialogControlData::~kQC_DialogControlData() { DestroyPropertyStruct(); }

kQC_DialogControlData& kQC_DialogControlData::operator=(const kQC_DialogControlData& source) {
  if (this == &source) return *this;
  flags_ = source.flags_;
  winData_ = source.winData_;
  genericText_ = source.genericText_;
  winClass_ = source.winClass_;
  plugName_ = source.plugName_;
  // Needs the window data copied above, as the type comes from there. The copy gets a record of
  // its own, and when the source has none, the defaults of the new one stay.
  CreatePropertyStruct(winData_.controlType);
  CopyPropertyStruct(source);
  uniqueId_ = source.uniqueId_;
  return *this;
}

void kQC_DialogControlData::Clear() {
  winData_ = DialogControlWinData{};
  winClass_.Free();
  genericText_.Free();
  plugName_.Free();
}

void kQC_DialogControlData::Default(uint16_t type) {
  flags_ = 0;
  winData_ = DialogControlWinData{};
  winData_.style =
      type == kControlComboBox ? DialogControlWinData::kComboBoxStyle : DialogControlWinData::kDefaultStyle;
  // The property record is left alone here; if its type differs from the new one,
  // RecordOfControlType no longer hands it out.
  winData_.controlType = type;
  uniqueId_ = 0;
}

int kQC_DialogControlData::CreatePropertyStruct(uint16_t type) {
  winData_.controlType = type;
  DestroyPropertyStruct();
  // Types without a record also answer 1, so a result of 0 means that memory ran out.
  if (!CreatedWithRecord(type)) return 1;
  kQC_ControlDataStruct_Base* record = NewControlRecord(type);
  if (record == nullptr) return 0;
  record->type = type;
  SetPropertyStruct(record, type);
  return 1;
}

void kQC_DialogControlData::DestroyPropertyStruct() { SetPropertyStruct(nullptr, 0); }

void kQC_DialogControlData::SetPropertyStruct(kQC_ControlDataStruct_Base* record, uint16_t type) {
  // The old record is freed before the new one is stored, so the caller must never pass the record
  // already held.
  DeleteControlRecord(properties_);
  properties_ = record;
  propertiesType_ = type;
}

void kQC_DialogControlData::CopyPropertyStruct(const kQC_DialogControlData& source) {
  kQC_ControlDataStruct_Base* own = RecordOfControlType();
  const kQC_ControlDataStruct_Base* from = source.RecordOfControlType();
  if (own != nullptr && from != nullptr) {
    CopyControlRecordFields(own, from, GetControlType());
  }
}

kQC_ControlDataStruct_Base* kQC_DialogControlData::RecordOfControlType() const {
  // The control type can change through the window data without the record following. Comparing
  // the two types keeps a record from being cast to the wrong structure.
  return propertiesType_ == winData_.controlType ? properties_ : nullptr;
}

int kQC_DialogControlData::Serialize(LibraryV200Stream& stream) {
  FieldTransfer io(stream);
  if (!io.IsStoring()) {
    // Cleared before reading so that a control read again does not keep its old flags and id when
    // the stream carries neither.
    flags_ = 0;
    uniqueId_ = 0;
  }
  io.Since(kVersionFlags, flags_);
  // The control type in front of the window data, which repeats it.
  uint16_t type = winData_.controlType;
  io.Value(type);
  unsigned char block[DialogControlWinData::kSize];
  // The block is filled before the transfer when storing and decoded after it when reading; Raw
  // moves the same 32 bytes either way.
  if (io.IsStoring()) winData_.Store(block);
  io.Raw(block, sizeof block);
  if (!io.IsStoring()) winData_.Load(block);
  io.Text(winClass_);
  io.Text(genericText_);
  io.Text(plugName_);
  // On the clipboard the id travels whatever the library version; otherwise only from version 208
  // on.
  if (io.IsClipboard() || io.Has(kVersionUniqueId)) io.Value(uniqueId_);
  TransferProperties(io);
  return 1;
}

int kQC_DialogControlData::SerializeProperties(LibraryV200Stream& stream) {
  FieldTransfer io(stream);
  TransferProperties(io);
  return 1;
}

int kQC_DialogControlData::SerializeUsingBinaryStreamBase(BinaryStreamBase& stream) {
  LibraryV200Stream library(stream);
  return Serialize(library);
}

void kQC_DialogControlData::TransferProperties(FieldTransfer& io) {
  // After Serialize the flags come a second time, and this later value is the one that stays when
  // reading.
  if (!io.IsStoring()) flags_ = 0;
  io.Since(kVersionFlags, flags_);
  uint16_t type = winData_.controlType;
  io.Value(type);
  // Tests the type just transferred, not the one in the window data, because the two may differ
  // while reading. For a static text the caption read here replaces the one Serialize has read.
  if (type == kControlText) io.Text(genericText_);
  kQC_ControlDataStruct_Base* record = RecordOfControlType();
  uint16_t marker = record != nullptr ? PROPDLG_MARKER_PROPERTIES : PROPDLG_MARKER_NO_PROPERTIES;
  io.Value(marker);
  if (io.IsStoring()) {
    if (record != nullptr) TransferRecord(io, type, record);
    return;
  }
  ReadPropertyRecord(io, type, marker);
}

void kQC_DialogControlData::ReadPropertyRecord(FieldTransfer& io, uint16_t type, uint16_t marker) {
  // The type stored with the properties is the last one read and replaces the one from the window
  // data block.
  winData_.controlType = type;
  DestroyPropertyStruct();
  const bool withFields = marker == PROPDLG_MARKER_PROPERTIES;
  // With the properties marker, each type that has a record structure gets one, even a static
  // text, whose record stores no fields. With another marker an edit control still gets a record
  // with a limit of 15, while a digit control gets none.
  if (!(withFields ? HasControlRecordType(type) : ReadWithDefaultRecord(type))) return;
  kQC_ControlDataStruct_Base* record = NewControlRecord(type);
  if (record == nullptr) throw kQC_FileError(kRecordAllocationFailed);
  // The control takes the record before its fields are read, so an exception from the stream
  // cannot leak it. Its base type stays 0, unlike in CreatePropertyStruct.
  SetPropertyStruct(record, type);
  if (withFields) TransferRecord(io, type, record);
}
