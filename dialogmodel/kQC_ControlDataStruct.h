// The property records of dialog controls: a small record of type-specific settings
// that a control owns, chosen by its control type.
//
// Every record starts with the base part, the control type it was made for (0 in a
// record built while reading a stream). Records are plain data without virtual
// members; they are made and released only through the functions below, which know
// every record type.
#pragma once

#include <cstdint>
#include <type_traits>

// Control type codes of the dialog description.
enum DialogControlType : uint16_t {
  kControlShade = 2,           // group frame
  kControlButton = 3,          // bitmap push button
  kControlText = 4,            // static text
  kControlEdit = 5,            // text entry
  kControlStandardButton = 6,  // push button of the standard button class
  kControlNoClass = 7,         // no window class; no control is built for it
  kControlDigit = 8,           // digit field
  kControlSpin = 9,            // spin field
  kControlCheckBox = 10,       // radio button of a group
  kControlComboBox = 11,       // drop-down list
  kControlCheckFlag = 12,      // check box
  kControlTab = 14,            // tab control
  kControlPlainText = 15,      // text without a window class; no control is built for it
};

struct kQC_ControlDataStruct_Base {
  uint16_t type = 0;
};

struct kQC_ControlDataStruct_Shade : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlShade;
  // Bit 1: the frame forms no group; bit 2: the group's value reads as 0.
  uint32_t groupFlags = 0;
};

struct kQC_ControlDataStruct_Text : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlText;
};

struct kQC_ControlDataStruct_Edit : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlEdit;
  uint16_t maxLength = 15;
};

struct kQC_ControlDataStruct_Digit : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlDigit;
  uint8_t digitCount = 1;
  int32_t minimum = 0;
  int32_t maximum = 9;
  uint32_t further1 = 0;
  uint32_t further2 = 1;
};

struct kQC_ControlDataStruct_Spin : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlSpin;
  uint32_t values[4] = {0, 0, 0, 0};
  uint8_t byte = 0;
};

struct kQC_ControlDataStruct_CheckBox : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlCheckBox;
  uint32_t associatedValue = 0;
};

struct kQC_ControlDataStruct_ComboBox : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlComboBox;
  uint32_t listFlags = 0;
  // 1: the list is filled with the resource browsing list.
  uint8_t resourceList = 1;
};

struct kQC_ControlDataStruct_CheckFlag : kQC_ControlDataStruct_Base {
  static constexpr uint16_t kType = kControlCheckFlag;
  uint32_t value = 0;
};

// Calls f(std::type_identity<R>) with the record type R of a control type; answers
// whether the control type has a record type.
template <class F>
bool VisitControlRecordType(uint16_t type, F&& f) {
  switch (type) {
    case kControlShade: f(std::type_identity<kQC_ControlDataStruct_Shade>{}); return true;
    case kControlText: f(std::type_identity<kQC_ControlDataStruct_Text>{}); return true;
    case kControlEdit: f(std::type_identity<kQC_ControlDataStruct_Edit>{}); return true;
    case kControlDigit: f(std::type_identity<kQC_ControlDataStruct_Digit>{}); return true;
    case kControlSpin: f(std::type_identity<kQC_ControlDataStruct_Spin>{}); return true;
    case kControlCheckBox: f(std::type_identity<kQC_ControlDataStruct_CheckBox>{}); return true;
    case kControlComboBox: f(std::type_identity<kQC_ControlDataStruct_ComboBox>{}); return true;
    case kControlCheckFlag: f(std::type_identity<kQC_ControlDataStruct_CheckFlag>{}); return true;
    default: return false;
  }
}

inline bool HasControlRecordType(uint16_t type) {
  return VisitControlRecordType(type, [](auto) {});
}

// A new record of the record type of `type` with its defaults, base part 0; null
// when the type has none or memory runs out.
kQC_ControlDataStruct_Base* NewControlRecord(uint16_t type);

// Releases a record made by NewControlRecord (null is allowed).
void DeleteControlRecord(kQC_ControlDataStruct_Base* record);

// Copies the type-specific fields of `source` into `target`; both are records of
// the record type of `type` (the base part is not copied).
void CopyControlRecordFields(kQC_ControlDataStruct_Base* target, const kQC_ControlDataStruct_Base* source,
                             uint16_t type);
