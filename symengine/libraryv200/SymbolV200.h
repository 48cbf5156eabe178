// SymbolV200: one symbol of a library, a component type that the engineer places on
// a sheet: its texts, summary record and type bits, pins, instance parameters, data
// structures per language, property dialog description, library-bar bitmap and
// drawing data.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "symengine/DataStructItem.h"
#include "symengine/LegacyFieldItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/ShortGeometry.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/SymbolBitmap.h"
#include "symengine/libraryv200/SymbolDrawingData.h"
#include "symengine/libraryv200/SymbolHeader.h"
#include "symengine/symengine_api.h"

class LibraryV200;
class LibraryV200Stream;

// The fields of a symbol that a copy takes whole (all but the owning library), by the
// defaulted copy: a field added here is never left out of a copy.
struct SymbolV200Fields {
  static constexpr int kOptionCount = 32;
  static constexpr int kOption2Count = 8;
  // The symbol version of files that do not store one.
  static constexpr uint32_t kDefaultSymbolVersion = 200;

  kQC_String name_;
  kQC_String enabledFor_;
  kQC_String description_;
  kQC_String prefix_;
  uint16_t sectionEnable_ = 0;
  uint8_t barVisible_ = 1;
  uint8_t dialogSource_ = 0;
  uint8_t optionA_ = 0;
  kQC_String defaultDialog_;
  uint8_t optionB_ = 0;
  kQC_String dialogLibrary_;
  kQC_String dialogFunction_;
  uint8_t options_[kOptionCount] = {};
  uint32_t symbolVersion_ = kDefaultSymbolVersion;
  tagSYMHEADERV200 header_{};
  uint32_t extendedMask_ = 0;
  uint16_t globalDataType_ = 0;
  uint8_t options2_[kOption2Count] = {};
  kQC_String actionFx_;
  kQC_PropertyDialog dialog_;
  SymbolBitmap bitmap_;
  PlugList pins_;
  ResourcePlugItemList parameters_;
  LegacyFieldList legacyFields_;
  unsigned char modified_ = 0;
  int32_t originX_ = 0;
  int32_t originY_ = 0;
  int32_t pinShift_ = 0;  // what AdjustBlockType moved the side pins by
  SymbolDrawingData drawing_;
  DataStructContainer dataStructs_;
};

class SYMENGINE_API SymbolV200 : private SymbolV200Fields {
 public:
  using SymbolV200Fields::kDefaultSymbolVersion;
  using SymbolV200Fields::kOption2Count;
  using SymbolV200Fields::kOptionCount;

  // A default symbol: no library, one instance parameter "REFERENCE" of type STRING.
  SymbolV200();
  SymbolV200(const SymbolV200&) = delete;
  ~SymbolV200();
  // Copies every field except the library pointer.
  SymbolV200& operator=(const SymbolV200& other);

  // Texts.
  void SetName(const char* text) {
    name_ = text;
    NoteNameChange();
  }
  // Counts the moments at which some symbol's name may have changed: SetName, an
  // assignment, a read. The lists' name indexes compare it; a text written into the
  // buffer of GetName() is not counted.
  static uint64_t NameChanges();
  char* GetName() { return name_.GetBuffer(); }
  const char* GetName() const { return name_.GetBuffer(); }
  const kQC_String& GetNameString() const { return name_; }
  void SetDescp(const char* text) { description_ = text; }
  const char* GetDescp() const { return description_.GetBuffer(); }
  void SetPrefix(const char* text) { prefix_ = text; }
  const char* GetPrefix() const { return prefix_.GetBuffer(); }
  void SetEnabledFor(const char* text) { enabledFor_ = text; }
  const char* GetEnabledFor() const { return enabledFor_.GetBuffer(); }
  void SetActionFx(const char* text) { actionFx_ = text; }
  const char* GetActionFx() const { return actionFx_.GetBuffer(); }
  void SetDefaultDlg(const char* text) { defaultDialog_ = text; }
  const char* GetDefaultDlg() const { return defaultDialog_.GetBuffer(); }
  void SetDlgDLLName(const char* text) { dialogLibrary_ = text; }
  const char* GetDlgDLLName() const { return dialogLibrary_.GetBuffer(); }
  kQC_String& GetDlgDLLNameCont() { return dialogLibrary_; }
  void SetDlgDLLFxName(const char* text) { dialogFunction_ = text; }
  const char* GetDlgDLLFxName() const { return dialogFunction_.GetBuffer(); }
  kQC_String& GetDlgDLLFxNameCont() { return dialogFunction_; }

  // Small values.
  void SetSectionEnable(uint16_t value) { sectionEnable_ = value; }
  uint16_t GetSectionEnable() const { return sectionEnable_; }
  void SetBarVisible(int visible) { barVisible_ = static_cast<uint8_t>(visible); }
  uint8_t GetBarVisible() const { return barVisible_; }
  void SetDlgSrc(uint8_t source) { dialogSource_ = source; }
  uint8_t GetDlgSrc() const { return dialogSource_; }
  void SetOptionByteA(uint8_t value) { optionA_ = value; }
  uint8_t GetOptionByteA() const { return optionA_; }
  void SetOptionByteB(uint8_t value) { optionB_ = value; }
  uint8_t GetOptionByteB() const { return optionB_; }
  uint8_t* GetOptions() { return options_; }
  uint8_t* GetOptions2() { return options2_; }
  void SetSymbolVersion(uint32_t version) { symbolVersion_ = version; }
  uint32_t GetSymbolVersion() const { return symbolVersion_; }
  tagSYMHEADERV200& GetHeader() { return header_; }
  const tagSYMHEADERV200& GetHeader() const { return header_; }
  void SetExtendedTypeMask(uint32_t mask) { extendedMask_ = mask; }
  uint32_t GetExtendedTypeMask() const { return extendedMask_; }
  void SetGlobalDataType(uint16_t type) { globalDataType_ = type; }
  uint16_t GetGlobalDataType() const { return globalDataType_; }
  void SetModifiedFlag(unsigned char modified) { modified_ = modified; }
  unsigned char IsModified() const { return modified_; }
  void SetLibrary(LibraryV200* library) { library_ = library; }
  LibraryV200* GetLibrary() const { return library_; }
  int32_t GetDrawingOriginX() const { return originX_; }
  int32_t GetDrawingOriginY() const { return originY_; }

  // Owned parts.
  kQC_PropertyDialog* GetPropertyDialog() { return &dialog_; }
  ResourcePlugItemList* GetResourcePlugItemList() { return &parameters_; }
  const ResourcePlugItemList* GetResourcePlugItemList() const { return &parameters_; }
  DataStructContainer* GetDataStruct() { return &dataStructs_; }
  const DataStructContainer* GetDataStruct() const { return &dataStructs_; }
  PlugList* GetPlugList() { return &pins_; }
  const PlugList* GetPlugList() const { return &pins_; }
  SymbolBitmap* GetBitmap() { return &bitmap_; }
  LegacyFieldList* GetLegacyFields() { return &legacyFields_; }
  SymbolDrawingData* GetDrawingData() { return &drawing_; }

  // Derived values.
  short GetPureXSize() const { return header_.pureWidth; }
  short GetPureYSize() const { return header_.pureHeight; }
  // The pure size plus twice the library's pin length for a block of kind 1 that
  // has a library.
  short GetFullXSize() const;
  short GetFullYSize() const;
  uint32_t GetBlockKind() const { return extendedMask_ >> kSymExBlockKindShift; }
  int IsCompTypeEx(unsigned long bits) const { return (extendedMask_ & bits) != 0 ? 1 : 0; }
  int IsInputOutputOrMemoryObject() const;
  int IsMemoryWriteObject() const;
  int IsIdent() const { return IsCompTypeEx(kSymExIdent); }
  // Copies the name and the summary where the pointers are given; 0.
  int GetSymbolInfo(char* name, tagSYMHEADERV200* summary) const;
  DataStructItemList* GetLanguagePertinentDataStructure(unsigned char language) const;

  // Pins (a net pin is one of element kind 245).
  int AppendPlug(const kQC_Plugs* plug);
  kQC_Plugs* SearchPlugByEdgeAndIndex(const tagPIN* position, short* index) const;
  int SelectPinByName(const char* name);
  kQC_Plugs* SearchFirstSelectedPin(short* index) const;
  // Turns body coordinates of the side pins into full-symbol coordinates. 1. The
  // symbol remembers the shift and stores its pins with body coordinates.
  int AdjustBlockType();

  // Property dialog.
  kQC_DialogControl* SearchControlByName(const char* name);
  // Marks the "REFERENCE" parameter as chosen from the resource browsing list when
  // the dialog has a "REFERENCE" drop-down list filled from that list. 1.
  int ResolveResourceBrowse();

  // Drawing data.
  short GetDrawingInfoCount() const { return drawing_.GetInfoCount(); }
  short GetDrawingObjectCount(short info) const { return drawing_.GetObjectCount(info); }
  unsigned char* GetDrawingInfo(short info, short object) const { return drawing_.GetObject(info, object); }
  int AppendDrawingData(short info, const unsigned char* bytes, short length) {
    return drawing_.Append(info, bytes, length);
  }
  int RemoveDrawingData(short info) { return drawing_.Remove(info); }
  void EraseDrawingData() { drawing_.Erase(); }
  int SetDrawingInfo(short, unsigned char*) { return 1; }
  int SerializeDrawingData(LibraryV200Stream& stream) { return drawing_.Serialize(stream); }

  // The symbol record of the library file. 1; failures arrive as exceptions.
  int Serialize(LibraryV200Stream& stream);

 private:
  static void NoteNameChange();
  void SerializeFields(LibraryV200Stream& stream);
  void SerializePins(LibraryV200Stream& stream);
  void AfterReading();
  uint16_t PinLength() const;
  // Moves the side pins of `pins` out (positive) or back in (negative) by `length`.
  static void ShiftSidePins(PlugList& pins, int length);

  LibraryV200* library_ = nullptr;  // the owner: not copied
};

// The list of SymbolV200 is exported by the engine (one instance for every deliverable).
extern template class SYMENGINE_API kQT_ClassPtrList<SymbolV200>;

// A new default symbol from the engine's heap, or null when memory runs out.
extern "C" SYMENGINE_API SymbolV200* Library_Context_SymbolV200_New();
