// kQC_DialogControlData: one control of a property dialog description.
//
// A control has a flags word, its window data (type, position, size, ids, style),
// three texts (window class, caption or label, and the name of the instance
// parameter it edits), the designer's unique id and at most one property record
// whose type follows the control type.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "dialogmodel/DialogControlWinData.h"
#include "dialogmodel/kQC_ControlDataStruct.h"

class BinaryStreamBase;
class FieldTransfer;
class LibraryV200Stream;

// Markers in front of a control's property record in the stream.
constexpr uint16_t PROPDLG_MARKER_PROPERTIES = 0x434B;
constexpr uint16_t PROPDLG_MARKER_NO_PROPERTIES = 0x4A41;

class kQC_DialogControlData {
 public:
  // Flags bits.
  static constexpr uint32_t kFlagChannelText = 0x1;   // text set through the channel messages
  static constexpr uint32_t kFlagChannelField = 0x2;  // built only with the channel field enabled

  // Empty texts, no property record, then Clear and Default(0).
  kQC_DialogControlData();
  kQC_DialogControlData(const kQC_DialogControlData& other);
  ~kQC_DialogControlData();

  // Copies flags, window data, texts and unique id, and gives this control its own
  // property record of the copied control type with the source's values (or the
  // type's defaults when the source has none).
  kQC_DialogControlData& operator=(const kQC_DialogControlData& source);

  // Zeroes the window data and empties the three texts; flags, unique id and
  // property record stay.
  void Clear();
  // Flags 0, window data zeroed with the default style (the combo box style for a
  // drop-down list), control type `type`, unique id 0; the property record stays.
  void Default(uint16_t type);

  // Sets the control type and replaces the property record by a new one with the
  // defaults of the type (types 2, 5, 8, 9, 10, 11, 12; the others get none).
  // 1, or 0 when the record cannot be allocated (the control then has none).
  int CreatePropertyStruct(uint16_t type);
  void DestroyPropertyStruct();

  // The property record, or null. A record is copied and stored only while the
  // control type is the one it was made for: a record left behind by Default with
  // another type is kept but never read as a record of the new type.
  kQC_ControlDataStruct_Base* GetPropertyStruct() { return properties_; }
  const kQC_ControlDataStruct_Base* GetPropertyStruct() const { return properties_; }
  // The property record as record type R, or null when the control holds no record
  // of that type.
  template <class R>
  R* GetProperties() {
    return properties_ != nullptr && propertiesType_ == R::kType ? static_cast<R*>(properties_) : nullptr;
  }
  template <class R>
  const R* GetProperties() const {
    return const_cast<kQC_DialogControlData*>(this)->GetProperties<R>();
  }

  // Texts; a null text sets the empty text.
  void SetWinClass(const char* text) { winClass_ = text; }
  const char* GetWinClassChar() const { return winClass_.GetSafeString(); }
  void SetGenericText(const char* text) { genericText_ = text; }
  const char* GetGenericTextChar() const { return genericText_.GetSafeString(); }
  void SetAssociatedPlugName(const char* text) { plugName_ = text; }
  const char* GetAssociatedPlugName() const { return plugName_.GetSafeString(); }

  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  uint16_t GetUniqueId() const { return uniqueId_; }
  void SetUniqueId(uint16_t id) { uniqueId_ = id; }
  uint16_t GetControlType() const { return winData_.controlType; }
  DialogControlWinData& GetWinData() { return winData_; }
  const DialogControlWinData& GetWinData() const { return winData_; }

  // The control record in the stream's direction; the properties part alone; and
  // the control record over a base stream taken as a library stream. Result 1;
  // failures arrive as exceptions (BinaryStreamBaseFileError, or kQC_FileError 99
  // when a property record cannot be allocated while reading).
  int Serialize(LibraryV200Stream& stream);
  int SerializeProperties(LibraryV200Stream& stream);
  int SerializeUsingBinaryStreamBase(BinaryStreamBase& stream);

 private:
  void SetPropertyStruct(kQC_ControlDataStruct_Base* record, uint16_t type);
  void CopyPropertyStruct(const kQC_DialogControlData& source);
  void TransferProperties(FieldTransfer& io);
  void ReadPropertyRecord(FieldTransfer& io, uint16_t type, uint16_t marker);
  // The property record when it is of the record type of the control type.
  kQC_ControlDataStruct_Base* RecordOfControlType() const;

  uint32_t flags_ = 0;
  kQC_String winClass_;
  kQC_String genericText_;
  kQC_String plugName_;
  uint16_t uniqueId_ = 0;
  DialogControlWinData winData_;
  kQC_ControlDataStruct_Base* properties_ = nullptr;
  uint16_t propertiesType_ = 0;  // the control type the record was made for
};
