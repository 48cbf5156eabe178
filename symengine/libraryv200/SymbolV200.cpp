/*
 * Holds the behaviour of one symbol: its default state, size and type queries, pin searches and
 * its record in the library file. Serialize drives the record: it prepares derived data, passes
 * the fields through one routine for both directions, and after reading sets the drawing origin
 * and, where needed, moves the side pins. That move is remembered in pinShift_, which saving uses
 * to write the pins back in body coordinates. The owning library supplies the pin length, so it
 * must be set before a symbol is read. Name changes feed a counter shared by all symbols, which
 * tells name indexes when to rebuild.
 */
#include "symengine/libraryv200/SymbolV200.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "commons/text/typ1131.h"
#include "symengine/LibraryFieldTransfer.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// Library versions that introduced the fields of a symbol record.
constexpr uint16_t kVersionDescription = 205;
constexpr uint16_t kVersionPrefix = 206;
constexpr uint16_t kVersionEnabledFor = 207;
constexpr uint16_t kVersionSectionEnable = 215;
constexpr uint16_t kVersionDialogTexts = 217;
constexpr uint16_t kVersionDialogSource = 218;
constexpr uint16_t kVersionExtendedMask = 222;
constexpr uint16_t kVersionGlobalDataType = 223;
constexpr uint16_t kVersionSymbolVersion = 237;

constexpr char kReference[] = "REFERENCE";
constexpr char kDefaultEnabledFor[] = "ANY";
constexpr char kDefaultPrefix[] = "U?";

// The raw bytes of a fixed array field, read from `version` on and zero before.
template <std::size_t N>
void ArraySince(LibraryFieldTransfer& io, uint16_t version, uint8_t (&bytes)[N]) {
  // An older file has no bytes for the field, so nothing may be read there, or the fields after it
  // would be read from the wrong place.
  if (io.Has(version)) {
    io.Raw(bytes, N);
  } else {
    std::fill(bytes, bytes + N, uint8_t{0});
  }
}

// Relaxed order is enough, as the counter is only compared for a change and publishes no other
// data.
std::atomic<uint64_t> nameChanges{0};

}  // namespace

uint64_t SymbolV200::NameChanges() { return nameChanges.load(std::memory_order_relaxed); }

void SymbolV200::NoteNameChange() { nameChanges.fetch_add(1, std::memory_order_relaxed); }

SymbolV200::SymbolV200() {
  enabledFor_ = kDefaultEnabledFor;
  prefix_ = kDefaultPrefix;
  header_.typeFlags = kSymDefaultTypeFlags;
  ResourcePlugItem reference;
  reference.name = kReference;
  reference.dataType = kIecString;
  parameters_.AddItem(&reference, 1);
}

SymbolV200::~SymbolV200() { EraseDrawingData(); }

SymbolV200& SymbolV200::operator=(const SymbolV200& other) {
  if (this == &other) return *this;
  SymbolV200Fields::operator=(other);
  // The copy may have brought another name, so indexes over a list holding this symbol must go
  // stale.
  NoteNameChange();
  return *this;
}

uint16_t SymbolV200::PinLength() const { return library_ ? library_->GetPinLen() : 0; }

// With a pure width of 100 and a pin length of 10, a block of kind 1 is 120 wide: one pin length
// on each side. The kind is the top three bits of the extended mask, so 0x20000000 gives 1.
short SymbolV200::GetFullXSize() const {
  if (GetBlockKind() != kSymBlockKindOutsidePins || !library_) return GetPureXSize();
  return static_cast<short>(GetPureXSize() + 2 * PinLength());
}

short SymbolV200::GetFullYSize() const {
  if (GetBlockKind() != kSymBlockKindOutsidePins || !library_) return GetPureYSize();
  return static_cast<short>(GetPureYSize() + 2 * PinLength());
}

int SymbolV200::IsInputOutputOrMemoryObject() const {
  return IsCompTypeEx(kSymExMemoryWrite | kSymExMemoryRead) || (header_.typeFlags & (kSymInputBlock | kSymOutputBlock))
             ? 1
             : 0;
}

int SymbolV200::IsMemoryWriteObject() const {
  return IsCompTypeEx(kSymExMemoryWrite) || (header_.typeFlags & kSymOutputBlock) ? 1 : 0;
}

int SymbolV200::GetSymbolInfo(char* name, tagSYMHEADERV200* summary) const {
  if (name) std::strcpy(name, name_.GetSafeString());
  if (summary) *summary = header_;
  return 0;
}

DataStructItemList* SymbolV200::GetLanguagePertinentDataStructure(unsigned char language) const {
  return dataStructs_.FindLanguage(language);
}

int SymbolV200::AppendPlug(const kQC_Plugs* plug) {
  if (plug) pins_.AddItem(const_cast<kQC_Plugs*>(plug), 1);
  return 1;
}

// A miss leaves `index` at 0, which is also the first position, so only the null result tells a
// miss. Positions count all entries of the list, including those that are not net pins.
kQC_Plugs* SymbolV200::SearchPlugByEdgeAndIndex(const tagPIN* position, short* index) const {
  if (index) *index = 0;
  for (int i = 0; i < pins_.GetCount(); ++i) {
    kQC_Plugs* pin = pins_.Get(i);
    if (!pin || !pin->IsNetPlug()) continue;
    if (pin->record.edge == static_cast<uint8_t>(position->edge) &&
        static_cast<uint8_t>(pin->record.edgeIndex) == position->index) {
      if (index) *index = static_cast<short>(i);
      return pin;
    }
  }
  return nullptr;
}

// Makes the selection exclusive by clearing every net pin before testing its name. A null or
// unknown name therefore deselects them all and returns -1; among pins of the same name all are
// selected and the last position is returned.
int SymbolV200::SelectPinByName(const char* name) {
  int selected = -1;
  for (int i = 0; i < pins_.GetCount(); ++i) {
    kQC_Plugs* pin = pins_.Get(i);
    if (!pin || !pin->IsNetPlug()) continue;
    pin->flags &= ~kQC_Plugs::kFlagSelected;
    if (name && pin->name == name) {
      pin->flags |= kQC_Plugs::kFlagSelected;
      selected = i;
    }
  }
  return selected;
}

kQC_Plugs* SymbolV200::SearchFirstSelectedPin(short* index) const {
  if (index) *index = 0;
  for (int i = 0; i < pins_.GetCount(); ++i) {
    kQC_Plugs* pin = pins_.Get(i);
    if (pin && pin->IsNetPlug() && pin->IsSelected()) {
      if (index) *index = static_cast<short>(i);
      return pin;
    }
  }
  return nullptr;
}

// Adds to the shift instead of setting it: two calls with pin length 10 move the pins by 20 in
// all, and saving takes back the same 20. The block kind is not tested here; AfterReading does
// that.
int SymbolV200::AdjustBlockType() {
  const int length = PinLength();
  ShiftSidePins(pins_, length);
  pinShift_ += length;
  return 1;
}

void SymbolV200::ShiftSidePins(PlugList& pins, int length) {
  for (int i = 0; i < pins.GetCount(); ++i) {
    kQC_Plugs* pin = pins.Get(i);
    if (!pin || !pin->IsNetPlug()) continue;
    // The body starts one pin length down in the full symbol, so both sides gain `length` in y.
    // The right side also passes the left and right margins: with length 10, a right pin at (50,
    // 5) goes to (70, 15), and -10 brings it back. Pins on other edges stay put.
    if (pin->record.edge == 'L') {
      pin->record.y = static_cast<int16_t>(pin->record.y + length);
    } else if (pin->record.edge == 'R') {
      pin->record.y = static_cast<int16_t>(pin->record.y + length);
      pin->record.x = static_cast<int16_t>(pin->record.x + 2 * length);
    }
  }
}

kQC_DialogControl* SymbolV200::SearchControlByName(const char* name) {
  if (!name) return nullptr;
  DialogControlList& controls = dialog_.GetControls();
  for (int i = 0; i < controls.GetCount(); ++i) {
    kQC_DialogControl* control = controls.Get(i);
    if (control && std::strcmp(control->GetAssociatedPlugName(), name) == 0) return control;
  }
  return nullptr;
}

int SymbolV200::ResolveResourceBrowse() {
  DialogControlList& controls = dialog_.GetControls();
  for (int i = 0; i < controls.GetCount(); ++i) {
    const kQC_DialogControl* control = controls.Get(i);
    if (!control || control->GetControlType() != kControlComboBox) continue;
    if (std::strcmp(control->GetAssociatedPlugName(), kReference) != 0) continue;
    const auto* list = control->GetProperties<kQC_ControlDataStruct_ComboBox>();
    // A "REFERENCE" list without a resource list does not end the search; a later control may
    // still qualify.
    if (!list || list->resourceList == 0) continue;
    if (ResourcePlugItem* reference = parameters_.SearchResourceItemByName(kReference)) {
      reference->resourceBrowse = 1;
    }
    break;
  }
  return 1;
}

int SymbolV200::Serialize(LibraryV200Stream& stream) {
  const bool storing = stream.IsStoring() != 0;
  // Done before the fields are written, so that the mark reaches the file with the parameters.
  if (storing) ResolveResourceBrowse();
  // Pins in a file have body coordinates, so a shift left from earlier contents must not count for
  // them. AfterReading sets the new one.
  if (!storing) pinShift_ = 0;
  SerializeFields(stream);
  if (!storing) AfterReading();
  return 1;
}

void SymbolV200::SerializeFields(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  // The order of the transfers from here to the end is the file layout, for both directions. A new
  // field needs its own version and a default for older files.
  io.Since(kVersionSymbolVersion, symbolVersion_, kDefaultSymbolVersion);
  unsigned char summary[tagSYMHEADERV200::kSize] = {};
  if (io.IsStoring()) header_.Store(summary);
  io.Raw(summary, sizeof summary);
  if (!io.IsStoring()) header_.Load(summary);
  io.Since(kVersionExtendedMask, extendedMask_, 0u);
  ArraySince(io, kVersionExtendedMask, options_);
  io.Since(kVersionGlobalDataType, globalDataType_, uint16_t{0});
  ArraySince(io, kVersionGlobalDataType, options2_);
  io.Text(name_);
  // Counted as soon as the name is read, so a fault in a later part cannot leave an index trusting
  // the old name.
  if (!io.IsStoring()) NoteNameChange();
  // While loading, the list names the symbol by its number; faults from here on name
  // it and the part being read too.
  const bool loading = !io.IsStoring();
  // Keeps the list's text as it was, so each part replaces the previous part's name instead of
  // adding to it.
  const std::string symbol = loading ? stream.record + " '" + name_.GetSafeString() + "'" : std::string();
  const auto part = [&stream, &symbol, loading](const char* what) {
    if (loading) stream.record = symbol + ", " + what;
  };
  part("texts");
  io.TextSince(kVersionEnabledFor, enabledFor_);
  io.Text(actionFx_);
  io.Since(kVersionDialogTexts, barVisible_, uint8_t{1});
  io.Since(kVersionDialogSource, dialogSource_, uint8_t{0});
  io.Since(kVersionDialogTexts, optionA_, uint8_t{0});
  io.TextSince(kVersionDialogTexts, defaultDialog_);
  io.Since(kVersionDialogTexts, optionB_, uint8_t{0});
  io.TextSince(kVersionDialogTexts, dialogLibrary_);
  io.TextSince(kVersionDialogTexts, dialogFunction_);
  io.TextSince(kVersionDescription, description_);
  io.TextSince(kVersionPrefix, prefix_);
  io.Since(kVersionSectionEnable, sectionEnable_, uint16_t{0});
  part("bitmap");
  bitmap_.Serialize(stream);
  part("pins");
  SerializePins(stream);
  part("drawing");
  drawing_.Serialize(stream);
  part("dialog");
  dialog_.Serialize(stream);
  part("data structures");
  dataStructs_.Serialize(stream);
  part("parameters");
  parameters_.Serialize(stream);
}

// Pins moved out to full-symbol coordinates are stored with their body coordinates,
// as they were read, so that loading and saving never moves them.
void SymbolV200::SerializePins(LibraryV200Stream& stream) {
  if (!stream.IsStoring() || pinShift_ == 0) {
    pins_.Serialize(stream);
    return;
  }
  // The shift is undone on a separate list, leaving the symbol's own pins in full-symbol
  // coordinates while it stays in use.
  PlugList body;
  body = pins_;
  ShiftSidePins(body, -pinShift_);
  body.Serialize(stream);
}

// A block of kind 1 keeps its body one pin length inside the full symbol; outside
// the symbol editor its side pins move out to full-symbol coordinates.
void SymbolV200::AfterReading() {
  const bool outsidePins = GetBlockKind() == kSymBlockKindOutsidePins && library_;
  // The origin is set in the editor too, though the pins move only outside it. Without a library
  // the origin is 0 and nothing moves.
  originX_ = originY_ = outsidePins ? PinLength() : 0;
  if (outsidePins && !library_->IsEditor()) AdjustBlockType();
}

SymbolV200* Library_Context_SymbolV200_New() { return new (std::nothrow) SymbolV200; }
