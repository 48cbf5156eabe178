/*
 * Keeps the objects of a sheet, their library bindings and their net nodes in step while the sheet
 * is edited. A normal addition builds the object with its picks, inserts it through AddStep,
 * registers its nodes under the new slot index and then advances the time, which closes the step.
 * An object belongs to the sheet once inserted; until then a failure destroys it here. Node work
 * is skipped while netTracking_ is off. Changed texts set labelsDirty_, which RefreshLabels clears
 * after measuring them.
 */
#include "qzstudio/schemaeditor/SchemaEditor.h"

#include <climits>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "commons/streams/DiagnosticLog.h"
#include "commons/vars/kQVariant.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaError.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaView.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/SheetFault.h"
#include "qzstudio/schemaeditor/WatchInfoHooks.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr const char* kPageSummarySymbol = "PAGSUMRY";
constexpr const char* kReferenceParameter = "REFERENCE";
// PlaceComponent passes 100, 200 and 999 to this counter as it proceeds, and a failed binding
// prints the counters, which helps to tell how far placements came.
constexpr uint32_t kBindingCounter = 3;

// A text of kind 'M' for the compiler message list.
void CompilerMessagePushInfo(const char* text) {
  CompilerMessageItem item;
  item.kind = 'M';
  item.text = text;
  CompilerMessagePush(&item);
}

// A copy of `from` made by the class's clone operation.
template <class T>
T* CloneAs(const SchemaObject& from) {
  T* copy = new (std::nothrow) T;
  // The cast is unchecked: the caller must have chosen T from the object's type code.
  if (copy) copy->CopyFrom(static_cast<const T&>(from));
  return copy;
}

}  // namespace

SchemaEditor::SchemaEditor() {
  nodes_.SetSheet(this);
  SetSelectionMode(kModeEvidencePrimary);
  ClearSummaryInfo(&summary_);
}

SchemaEditor::~SchemaEditor() {
  // Done here rather than left to the base class, because in a base destructor virtual calls no
  // longer reach this class's DestroyObject.
  FreeWithNodes();
  // The clipboard sheet is itself a SchemaEditor, so the comparison keeps its own destructor from
  // freeing it a second time.
  if (IsEditorSide() && this != &ClipboardSheet()) ClipboardSheet().Free();
}

void SchemaEditor::FreeWithNodes() {
  nodes_.Reset();
  const bool tracking = netTracking_;
  // The node table was just emptied as a whole. With tracking left on, DestroyObject would follow
  // each object's chain index into that empty table and report broken chains.
  netTracking_ = false;
  Free();
  netTracking_ = tracking;
}

SchemaEditor& SchemaEditor::ClipboardSheet() {
  static SchemaEditor sheet;
  return sheet;
}

// ---- Virtual operations -------------------------------------------------------

std::string SchemaEditor::DescribeObject(uint16_t, const SchemaObject* object) {
  if (object == nullptr) return std::string();
  switch (object->GetType()) {
    case kSchemaComponent: {
      const auto* c = static_cast<const SchemaComponent*>(object);
      return std::string(c->symbolName.GetSafeString()) + " " + c->reference.GetSafeString();
    }
    case kSchemaWire: return "WIRE";
    case kSchemaText:
    case kSchemaReference: return static_cast<const SchemaObjectView*>(object)->GetText();
    case kSchemaBitmap: return "BITMAP";
    case kSchemaError: return "ERROR";
    case kSchemaBookmarkSquare: return static_cast<const SchemaBookmarkSquare*>(object)->caption.GetSafeString();
    default: return std::string();
  }
}

// The caller gets null after a reported fault when memory runs out, so each use has to test the
// result.
template <class T>
T* SchemaEditor::Create(uint8_t) {
  T* object = new (std::nothrow) T;
  if (object == nullptr) RaiseSheetFault("no memory for a sheet object");
  return object;
}

SchemaObject* SchemaEditor::CreateObject(uint8_t type) {
  switch (type) {
    case kSchemaComponent: {
      SchemaComponent* component = Create<SchemaComponent>(type);
      if (component && component->GetData()) component->GetData()->SetResourceBrowsingList(browsing_);
      return component;
    }
    case kSchemaWire: return Create<SchemaWire>(type);
    case kSchemaText: return Create<SchemaText>(type);
    case kSchemaBitmap: return Create<SchemaBitmap>(type);
    case kSchemaReference: return Create<SchemaReference>(type);
    case kSchemaError: return Create<SchemaError>(type);
    case kSchemaBookmarkSquare: return Create<SchemaBookmarkSquare>(type);
    default: RaiseSheetFault(platform::Format("no sheet object of type %d", type).c_str()); return nullptr;
  }
}

SchemaObject* SchemaEditor::CloneObject(SchemaObject* object, int) {
  switch (object->GetType()) {
    case kSchemaComponent: {
      SchemaComponent* copy = CloneAs<SchemaComponent>(*object);
      // The source may come from another sheet, as in CloneGroupInto, so the copied data is tied
      // to this sheet's browsing list, library and symbol.
      if (copy && copy->GetData()) {
        copy->GetData()->SetResourceBrowsingList(browsing_);
        copy->GetData()->SetLibrary(library_);
        copy->GetData()->SetSymbolPtr(SymbolOf(*copy));
      }
      return copy;
    }
    case kSchemaWire: return CloneAs<SchemaWire>(*object);
    case kSchemaText: return CloneAs<SchemaText>(*object);
    case kSchemaBitmap: return CloneAs<SchemaBitmap>(*object);
    case kSchemaReference: return CloneAs<SchemaReference>(*object);
    case kSchemaError: return CloneAs<SchemaError>(*object);
    case kSchemaBookmarkSquare: return CloneAs<SchemaBookmarkSquare>(*object);
    default: RaiseSheetFault("no copy of an unknown sheet object"); return nullptr;
  }
}

void SchemaEditor::DestroyObject(SchemaObject* object) {
  if (object == nullptr) return;
  const uint8_t type = object->GetType();
  if (type == kSchemaComponent || type == kSchemaWire) {
    // Unlinking has to come before the delete, because the start of the node chain is stored in
    // the object itself.
    if (netTracking_ && !UnlinkNodes(*object)) RaiseSheetFault("nodes of a deleted object not unlinked");
    if (type == kSchemaComponent) WatchInfo_ComponentRemoved(sheetNumber_, object);
  } else if (type < kSchemaComponent || type > kSchemaBookmarkSquare || type == kSchemaUnusedType) {
    // An unknown type is reported, yet the object is still deleted below.
    RaiseSheetFault("deleting an unknown sheet object");
  }
  delete object;
}

bool SchemaEditor::OnLinkChanged(SchemaObject* copy, SchemaObject* source, uint16_t copyIndex, int mode) {
  if (copy == nullptr || source == nullptr) return true;
  // Only components and wires have nodes.
  if (copy->GetType() != kSchemaComponent && copy->GetType() != kSchemaWire) return true;
  if (mode & 0x08) {
    // The copy is registered first because a wire's copy takes its net number from the source's
    // first node. UnlinkNodes removes that node and clears the index leading to it, so the
    // opposite order would lose the net.
    RegisterCopyNodes(*copy, *source, copyIndex);
    if (!UnlinkNodes(*source)) RaiseSheetFault("nodes of a replaced object not unlinked");
  } else if ((mode & 0x10) && netTracking_) {
    // DetachNodes only marks the nodes and leaves the source's chain index alone, so here the net
    // number can still be read afterwards.
    DetachNodes(*source);
    RegisterCopyNodes(*copy, *source, copyIndex);
  }
  return true;
}

// Keeps the copy on the source's nets: a component takes over the plug numbers, a wire the number
// of the source's first node. A source wire without a node passes -1, which lets RegisterWireNodes
// find the number from the position.
void SchemaEditor::RegisterCopyNodes(SchemaObject& copy, const SchemaObject& source, uint16_t copyIndex) {
  if (copy.GetType() == kSchemaComponent) {
    auto& c = static_cast<SchemaComponent&>(copy);
    const auto& s = static_cast<const SchemaComponent&>(source);
    std::copy(std::begin(s.plugNets), std::end(s.plugNets), c.plugNets);
    c.plugCount = s.plugCount;
    RegisterComponentNodes(c, copyIndex);
    return;
  }
  const SchemaNode* node = nodes_.GetNode(static_cast<const SchemaWire&>(source).GetFirstNodeIndex());
  RegisterWireNodes(static_cast<SchemaWire&>(copy), copyIndex, node ? node->number : -1);
}

// Gives a newly inserted component its own plug and instance numbers, so a pasted one does not
// share those it was copied with. The plug numbers must exist before the nodes are registered,
// since each node is created with one.
bool SchemaEditor::OnObjectInserted(SchemaObject* object, uint16_t index) {
  if (object->GetType() == kSchemaComponent) {
    auto* component = static_cast<SchemaComponent*>(object);
    AllocPlugNumbers(*component);
    RegisterComponentNodes(*component, index);
    component->instance = NextInstanceNumber();
  } else if (object->GetType() == kSchemaWire) {
    RegisterWireNodes(*static_cast<SchemaWire*>(object), index);
  }
  return true;
}

// Only a step that changed the sheet's items marks the document; a selection does not.
int SchemaEditor::OnModified() {
  if (view_ && !debugMode_ && StepChangedItems()) view_->OnDocumentChanged();
  return 0;
}

void SchemaEditor::SetPageLimits(int16_t width, int16_t height) {
  pageWidth_ = width;
  pageHeight_ = height;
}

// ---- Adding objects ------------------------------------------------------------

// Records the step's insertion and inserts the object at the current time; the
// caller registers its nodes and advances the time. 0 after destroying the object
// when it cannot be inserted.
int SchemaEditor::AddStep(SchemaObject* object, bool select, uint16_t* out) {
  if (object == nullptr) return 0;
  GetCurrentTime();
  ApplySelection(false, ET_INSERT, nullptr, nullptr);
  uint16_t index = kNoIndex;
  // AddObject reports success as 0, the reverse of this method and its callers, which return 1.
  if (AddObject(object, 0, select, index, false) != 0) {
    DestroyObject(object);
    return 0;
  }
  if (out) *out = index;
  return 1;
}

// Binds the symbol before creating anything, so an unknown name leaves the sheet unchanged. The
// component goes in first and its reference label second, because the label is grouped under the
// component's slot index. Only a failure before that point returns 0; a label that cannot be made
// or inserted is dropped and the component stays.
int SchemaEditor::PlaceComponent(const ComponentPlacement& placement, const platform::Point* labelAt, uint16_t* out) {
  DiagCounterIncrement(kBindingCounter, 100);
  int16_t symbolIndex = 0;
  SymbolV200* symbol = BindSymbol(placement.symbolName.GetSafeString(), symbolIndex);
  if (symbol == nullptr) return 0;
  // Checked before anything is created, because plugNets has room for 16 entries.
  if (symbol->GetPlugList()->GetCount() > SchemaComponent::kMaxPlugs) {
    RaiseSheetFault(
        platform::Format("symbol %s has more than 16 plugs and cannot be placed", symbol->GetName()).c_str());
    return 0;
  }
  auto* component = static_cast<SchemaComponent*>(CreateObject(kSchemaComponent));
  if (component == nullptr) return 0;
  if (std::strcmp(placement.symbolName.GetSafeString(), kPageSummarySymbol) == 0)
    component->SetSubType(kPageSummarySubType);
  component->RemoveAllPicks();
  component->SetGroupLink(kNoIndex);
  component->instance = NextInstanceNumber();
  component->symbolName = placement.symbolName;
  component->reference = placement.reference;
  component->address = placement.reference;
  component->symbolIndex = placement.symbolIndex;
  const platform::Rect& r = placement.rect;
  component->AddPick(SchemaObject::MakePick({r.left, r.top}, SchemaObject::kPickRadius));
  component->AddPick(SchemaObject::MakePick({r.right, r.bottom}, SchemaObject::kPickRadius));
  uint16_t index = kNoIndex;
  // On failure AddStep has already destroyed the component, so the pointer must not be used again.
  if (!AddStep(component, false, &index)) return 0;
  AllocPlugNumbers(*component);
  RegisterComponentNodes(*component, index);
  DiagCounterIncrement(kBindingCounter, 200);
  if (ComponentV200* data = component->GetData()) {
    data->SetLibrary(library_);
    data->SetSymbolPtr(symbol);
    data->BuildOwnData(ComponentV200::kOwnData);
  }
  // Follows BuildOwnData because it writes the reference into the own data built there.
  SetReference(*component, placement.reference.GetSafeString());
  auto* label = static_cast<SchemaReference*>(CreateObject(kSchemaReference));
  if (label) {
    label->SetView(view_);
    label->SetGroupLink(index);
    label->SetText(placement.reference.GetSafeString());
    const platform::Point anchor = labelAt ? *labelAt : platform::Point{r.left, r.top - kLabelOffset};
    // The three picks only mark the anchor for now; RefreshLabels calls PlaceTextPicks on them
    // once the text can be measured.
    for (int i = 0; i < 3; ++i) label->AddPick(SchemaObject::MakePick(anchor, SchemaObject::kPickRadius));
    uint16_t labelIndex = kNoIndex;
    if (AddObject(label, 0, false, labelIndex, true) != 0) DestroyObject(label);
  }
  labelsDirty_ = 1;
  // Called once for both objects, so the component and its label belong to the same step.
  AdvanceTime(true);
  if (out) *out = index;
  DiagCounterIncrement(kBindingCounter, 999);
  return 1;
}

int SchemaEditor::AddWire(platform::Point start, platform::Point end, uint8_t style, bool select, uint16_t* out) {
  auto* wire = static_cast<SchemaWire*>(CreateObject(kSchemaWire));
  if (wire == nullptr) return 0;
  wire->SetRouteStyle(style);
  wire->AddPick(SchemaObject::MakePick(start, SchemaObject::kPickRadius));
  wire->AddPick(SchemaObject::MakePick(end, SchemaObject::kPickRadius));
  uint16_t index = kNoIndex;
  if (!AddStep(wire, select, &index)) return 0;
  // Needs the slot index from AddStep, by which the nodes refer back to their wire.
  RegisterWireNodes(*wire, index);
  AdvanceTime(true);
  if (out) *out = index;
  return 1;
}

int SchemaEditor::AddText(platform::Point anchor, const SchemaText& model, bool select) {
  auto* text = static_cast<SchemaText*>(CreateObject(kSchemaText));
  if (text == nullptr) return 0;
  text->CopyFrom(model);
  // CopyFrom may bring along the model's owner, group and picks. They are reset here so the new
  // text stands alone, and the old picks go before the three new ones are added.
  text->SetOwner(nullptr);
  text->SetGroupLink(kNoIndex);
  text->SetView(view_);
  text->RemoveAllPicks();
  for (int i = 0; i < 3; ++i) text->AddPick(SchemaObject::MakePick(anchor, SchemaObject::kPickRadius));
  if (!AddStep(text, select, nullptr)) return 0;
  labelsDirty_ = 1;
  AdvanceTime(true);
  return 1;
}

namespace {

// Refuses empty files and those above INT32_MAX bytes; the bitmap's save passes the length as an
// int. A short read returns false with the buffer already resized, so the caller has to discard
// it.
bool ReadPictureFile(const char* path, std::vector<uint8_t>& bytes) {
  platform::File file;
  if (path == nullptr || !file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting))
    return false;
  const int64_t size = file.Size();
  if (size <= 0 || size > INT32_MAX) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return file.Read(bytes.data(), bytes.size()) == size;
}

}  // namespace

int SchemaEditor::AddBitmap(platform::Point anchor, const SchemaBitmap& model, bool select) {
  auto* bitmap = static_cast<SchemaBitmap*>(CreateObject(kSchemaBitmap));
  if (bitmap == nullptr) return 0;
  bitmap->lines = model.lines;
  const kQC_String* path = bitmap->lines.Get(0);
  if (!ReadPictureFile(path ? path->GetBuffer() : nullptr, bitmap->picture)) {
    // The bitmap is placed even without a readable file. Clearing drops partly read bytes, and a
    // later save then writes an empty picture.
    bitmap->picture.clear();
    RaiseSheetFault("picture file not read");
  }
  platform::Bitmap picture;
  bitmap->Decode(picture);
  // The rectangle takes its size from the decoded picture: anchor (10,20) with 64 by 32 pixels
  // gives (10,20)-(74,52).
  bitmap->MakeRectPicks(platform::Rect{anchor.x, anchor.y, anchor.x + picture.width, anchor.y + picture.height});
  if (!AddStep(bitmap, select, nullptr)) return 0;
  AdvanceTime(true);
  return 1;
}

int SchemaEditor::AddBookmark(const platform::Rect& rect, const SchemaBookmarkSquare& model, bool select,
                              uint16_t* out) {
  auto* bookmark = static_cast<SchemaBookmarkSquare*>(CreateObject(kSchemaBookmarkSquare));
  if (bookmark == nullptr) return 0;
  // Only caption, font and style come from the model; value and flags keep the defaults of a new
  // bookmark.
  bookmark->caption = model.caption;
  bookmark->font = model.font;
  bookmark->style = model.style;
  bookmark->MakeRectPicks(rect);
  if (!AddStep(bookmark, select, out)) return 0;
  AdvanceTime(true);
  return 1;
}

int SchemaEditor::AddErrorMark(platform::Point at, const SchemaError& model) {
  auto* mark = static_cast<SchemaError*>(CreateObject(kSchemaError));
  if (mark == nullptr) return 0;
  mark->SetSubType(model.GetSubType());
  mark->AddPick(SchemaObject::MakePick(at, SchemaObject::kPickRadius));
  const uint32_t now = GetTimeStamp();
  uint16_t index = kNoIndex;
  // Inserted directly instead of through AddStep, so a mark records no history event and does not
  // advance the time. It is dated one step back, 4 when the time is 5; at 0 it stays 0, as the
  // unsigned subtraction would wrap around.
  if (InsertObject(kItemMarker, now == 0 ? 0 : now - 1, kNeverDeleted, index, mark) != 0) {
    DestroyObject(mark);
    return 0;
  }
  return 1;
}

// ---- Library binding -------------------------------------------------------------

SymbolV200* SchemaEditor::BindSymbol(const char* name, int16_t& index) {
  SymbolV200* symbol = library_ ? library_->GetSymbolByName(name, nullptr) : nullptr;
  if (symbol) {
    index = library_->GetSymbolIndex(name);
    return symbol;
  }
  // The caller has to judge success by the returned pointer, since the index is simply 0 after a
  // failure.
  index = 0;
  const std::string line =
      platform::Format("LibraryBinding failed \"%s\", %d components was in library TrackPoints %d %d %d",
                       name ? name : "", library_ ? library_->GetNumberOfSymbols() : 0, DiagCounterGetValue(1),
                       DiagCounterGetValue(2), DiagCounterGetValue(3));
  TraceSheet(line.c_str());
  RaiseSheetFault(line.c_str());
  return nullptr;
}

SymbolV200* SchemaEditor::SymbolOf(const SchemaComponent& component) const {
  return library_ ? library_->GetSymbolByName(component.symbolName.GetSafeString(), nullptr) : nullptr;
}

int SchemaEditor::ChangeComponentSymbol(uint16_t index, const char* name, bool repaint) {
  SchemaObject* object = GetObject(index);
  if (object == nullptr || object->GetType() != kSchemaComponent) return 0;
  DiagCounterIncrement(2, 100);
  auto& component = static_cast<SchemaComponent&>(*object);
  ComponentV200* data = component.GetData();
  int16_t symbolIndex = 0;
  SymbolV200* symbol = BindSymbol(name, symbolIndex);
  // The new name is stored even when no such symbol was found; index 0 and a null symbol then go
  // with it.
  component.symbolName = name;
  component.symbolIndex = symbolIndex;
  if (data) {
    // Kept as a full copy because the data is about to be tied to another symbol; the properties
    // are then carried over from this copy.
    const ComponentV200 kept(*data);
    data->SetLibrary(library_);
    data->SetSymbolPtr(symbol);
    data->CopyPropertiesDataFromComponentObject(&kept);
  }
  if (repaint && view_) view_->InvalidateDrawing();
  DiagCounterIncrement(2, 999);
  return 1;
}

// ---- Numbers and references ------------------------------------------------------

template <class F>
void SchemaEditor::ForEachLive(uint8_t type, F visit) const {
  // Walks the items in use at the current time, so versions that belong to other times are passed
  // over. The visitor gets the slot index as well, which node registration and label lookup need.
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kMaskInUse, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, kMaskInUse, kAtCurrentTime)) {
    if (item->object && item->object->GetType() == type) visit(item->object, index);
  }
}

uint16_t SchemaEditor::NextInstanceNumber() {
  // The counter stops here instead of wrapping to 0, which FixInstanceNumbers treats as
  // unnumbered. Numbers are raised before they are handed out: a counter at 7 gives 8, and from 0
  // the first number is 1.
  if (instanceCounter_ == 0xFFFF) {
    RaiseSheetFault("no instance number left");
    return 0xFFFF;
  }
  return ++instanceCounter_;
}

uint16_t SchemaEditor::GetHighestInstanceNumber() const {
  if (GetCapacity() == 0) return 0;
  bool anyAlive = false;
  uint16_t highest = 0;
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kMaskInUse, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, kMaskInUse, kAtCurrentTime)) {
    anyAlive = true;
    if (item->object && item->object->GetType() == kSchemaComponent) {
      highest = std::max(highest, static_cast<const SchemaComponent*>(item->object)->instance);
    }
  }
  // Gives 1 when nothing on the sheet is alive, but 0 when there are live items and none is a
  // component, or when the sheet has no capacity.
  return anyAlive ? highest : 1;
}

void SchemaEditor::FixInstanceNumbers() {
  // One flag for each 16-bit number. The first component with a number keeps it and later ones get
  // a new one: stored 3, 3, 0 with the counter at 3 become 3, 4, 5. New numbers are not flagged,
  // so the counter must already be at or above the highest stored number.
  std::vector<bool> taken(0x10000);
  ForEachLive(kSchemaComponent, [this, &taken](SchemaObject* object, uint16_t) {
    auto* component = static_cast<SchemaComponent*>(object);
    const uint16_t stored = component->instance;
    if (stored != 0 && !taken[stored]) {
      taken[stored] = true;
      return;
    }
    component->instance = NextInstanceNumber();
    RaiseSheetFault(stored == 0 ? "component without an instance number" : "repeated instance number");
  });
}

SchemaComponent* SchemaEditor::FindComponentByInstance(uint16_t instance) const {
  SchemaComponent* found = nullptr;
  ForEachLive(kSchemaComponent, [&](SchemaObject* object, uint16_t) {
    auto* component = static_cast<SchemaComponent*>(object);
    // The first match in walking order wins, and null means that no live component has the number.
    if (!found && component->instance == instance) found = component;
  });
  return found;
}

// Gives every plug a fresh net number. Both checks come before the first write, so a failure
// leaves the old numbers and the plug count unchanged, and the limit of 16 also lets the count fit
// its single byte.
int SchemaEditor::AllocPlugNumbers(SchemaComponent& component) {
  const SymbolV200* symbol = SymbolOf(component);
  if (symbol == nullptr) {
    RaiseSheetFault("component symbol not in the library");
    return 0;
  }
  const int count = symbol->GetPlugList()->GetCount();
  if (count > SchemaComponent::kMaxPlugs) {
    RaiseSheetFault("symbol with more than 16 plugs");
    return 0;
  }
  for (int i = 0; i < count; ++i) component.plugNets[i] = static_cast<uint16_t>(nodes_.AllocNodeNumber());
  component.plugCount = static_cast<uint8_t>(count);
  return 1;
}

uint16_t SchemaEditor::GetHighestPlugNodeNumber() const {
  uint16_t highest = 0;
  ForEachLive(kSchemaComponent, [&](SchemaObject* object, uint16_t) {
    const auto* component = static_cast<const SchemaComponent*>(object);
    for (int p = 0; p < component->plugCount && p < SchemaComponent::kMaxPlugs; ++p) {
      // kNoNet is 0xFFFF and would win every comparison, so unconnected plugs are left out.
      if (component->plugNets[p] != SchemaComponent::kNoNet) highest = std::max(highest, component->plugNets[p]);
    }
  });
  return highest;
}

void SchemaEditor::SyncNodeNumberCounter() {
  // Moves past the numbers already held by plugs: with 41 as the highest, the counter becomes 42.
  if (netTracking_) nodes_.SetNodeNumberCounter(static_cast<int16_t>(GetHighestPlugNodeNumber() + 1));
}

// The reference is held in three places: the component's field, a parameter of its own data and
// the data's private reference. Changing it through here keeps them equal; without data only the
// field is set.
void SchemaEditor::SetReference(SchemaComponent& component, const char* text) {
  component.reference = text;
  ComponentV200* data = component.GetData();
  if (data == nullptr) return;
  kQVariant value;
  value.SetString(text);
  data->SetResourcePlug(ComponentV200::kOwnData, kReferenceParameter, &value);
  data->SetPrivateReference(text);
}

int SchemaEditor::AssignReferences() {
  CompilerMessagePushInfo("Assigning references\n");
  // Counting starts again at each call and separately for each prefix, so earlier references of
  // the numbered components are overwritten. Two components with prefix R and one with C become
  // R1, R2 and C1.
  std::map<std::string, int> counters;
  ForEachLive(kSchemaComponent, [&](SchemaObject* object, uint16_t) {
    auto* component = static_cast<SchemaComponent*>(object);
    const SymbolV200* symbol = SymbolOf(*component);
    // Components without a symbol, or whose symbol has a zero option byte, keep their present
    // reference and use up no number.
    if (symbol == nullptr || symbol->GetOptionByteA() == 0) return;
    std::string prefix = symbol->GetPrefix() ? symbol->GetPrefix() : "";
    // A prefix such as "R?" drops its last character before counting, so it shares the numbers of
    // "R".
    if (prefix.find('?') != std::string::npos) prefix.pop_back();
    const int number = ++counters[prefix];
    SetReference(*component, platform::Format("%s%d", prefix, number).c_str());
  });
  labelsDirty_ = 1;
  return 1;
}

void SchemaEditor::RefreshLabels() {
  NoteChanged();
  // Texts cannot be measured without a view. Returning here leaves labelsDirty_ as it was, so a
  // later refresh is still due.
  if (view_ == nullptr) return;
  TextMeasure measure(view_);
  ForEachLive(kSchemaText, [&measure](SchemaObject* object, uint16_t) {
    auto* text = static_cast<SchemaText*>(object);
    text->PlaceTextPicks(text->font, text->style, &measure);
  });
  SchemaTextBlockStyle labelStyle;
  labelStyle.placement = 7;
  labelStyle.fill = 1;
  labelStyle.anchorMarker = 1;
  ForEachLive(kSchemaReference, [&](SchemaObject* object, uint16_t index) {
    auto* label = static_cast<SchemaReference*>(object);
    const SchemaItem* item = GetItem(index);
    const SchemaObject* owner = item ? GetObject(item->link) : nullptr;
    // The text is fetched from the owning component each time, so the label follows changes to its
    // reference or value. A label whose link leads to no component keeps its text.
    if (owner && owner->GetType() == kSchemaComponent)
      label->SetText(static_cast<const SchemaComponent*>(owner)->GetLabelText().c_str());
    label->PlaceTextPicks(labelFont_, labelStyle, &measure);
  });
  ForEachLive(kSchemaBookmarkSquare, [&measure](SchemaObject* object, uint16_t) {
    auto* bookmark = static_cast<SchemaBookmarkSquare*>(object);
    // The view base class measures its own text, so the caption is copied there first.
    bookmark->SetText(bookmark->caption.GetSafeString());
    bookmark->MeasureText(bookmark->font, &measure);
  });
  labelsDirty_ = 0;
}

void SchemaEditor::AttachLabelsToView(SchemaView* view) {
  for (uint8_t type : {kSchemaText, kSchemaReference}) {
    ForEachLive(type,
                [view](SchemaObject* object, uint16_t) { static_cast<SchemaObjectView*>(object)->SetView(view); });
  }
}

// ---- Nets ------------------------------------------------------------------------

int SchemaEditor::RegisterComponentNodes(SchemaComponent& component, uint16_t index) {
  // Without tracking there is nothing to register, which counts as success. Otherwise each plug
  // gets a node at pick 0 plus the plug's offset, so pick 0 at (100,40) and an offset of (0,20)
  // give (100,60).
  if (!netTracking_) return 1;
  const SymbolV200* symbol = SymbolOf(component);
  const SchemaPick* origin = component.GetPick(0);
  if (symbol == nullptr || origin == nullptr) {
    RaiseSheetFault("component symbol not in the library");
    return 0;
  }
  const PlugList& plugs = *symbol->GetPlugList();
  // Each node points back to the one before it, and the component keeps only the last, from which
  // UnlinkNodes walks the chain. A plug that gets no node is passed over without breaking the
  // chain.
  uint16_t previous = NodeManager::kNone;
  for (int i = 0; i < plugs.GetCount() && i < SchemaComponent::kMaxPlugs; ++i) {
    const kQC_Plugs& plug = *plugs.Get(i);
    uint16_t slot = NodeManager::kNone;
    if (nodes_.AddNode(NodeManager::kModePlug, static_cast<int16_t>(component.plugNets[i]), origin->x + plug.record.x,
                       origin->y + plug.record.y, NodeManager::kPlug, index, static_cast<int16_t>(i), previous, slot,
                       0) == NodeManager::kNone) {
      continue;
    }
    previous = slot;
  }
  component.SetFirstNodeIndex(previous);
  return 1;
}

// Adds the start node and then the end node with the start's number, which puts both ends on one
// net. Without a given number the start node's net is whatever AddNode returns for that position.
int SchemaEditor::RegisterWireNodes(SchemaWire& wire, uint16_t index, int16_t number) {
  if (!netTracking_) return 1;
  const SchemaPick* start = wire.GetPick(0);
  const SchemaPick* end = wire.GetPick(1);
  if (start == nullptr || end == nullptr) return 0;
  const bool given = number >= 0;
  uint16_t s = NodeManager::kNone;
  uint16_t e = NodeManager::kNone;
  const uint16_t startNumber = nodes_.AddNode(given ? 0x22 : NodeManager::kModeWireStart, number, start->x, start->y,
                                              NodeManager::kWireStart, index, 0, NodeManager::kNone, s, 0);
  if (startNumber == NodeManager::kNone && !given && s == NodeManager::kNone) return 0;
  nodes_.AddNode(given ? 0x26 : NodeManager::kModeWireEnd, static_cast<int16_t>(startNumber), end->x, end->y,
                 NodeManager::kWireEnd, index, 0, s, e, 0);
  // A wire is registered with both ends or not at all, so the start node is taken back when the
  // end node fails.
  if (e == NodeManager::kNone) {
    nodes_.RemoveNode(s);
    return 0;
  }
  // Both nodes record both ends, so the opposite end can be reached from either one.
  for (uint16_t node : {s, e}) {
    nodes_.GetNode(node)->wireStart = s;
    nodes_.GetNode(node)->wireEnd = e;
  }
  wire.SetFirstNodeIndex(e);
  return 1;
}

// The nodes of an object's chain, newest first; false (3500) when it is broken.
static bool ChainOf(const NodeManager& nodes, uint16_t first, std::vector<uint16_t>& chain) {
  // The step expression may use the node unchecked, because the body has already returned for a
  // missing one. The length limit stops a chain that loops back on itself. After a break the nodes
  // gathered so far stay in the list for the caller to process.
  for (uint16_t at = first; at != NodeManager::kNone; at = nodes.GetNode(at)->chainPrevious) {
    const SchemaNode* node = nodes.GetNode(at);
    if (node == nullptr || !(node->flags & NodeManager::kInUse) || chain.size() >= SchemaEditor::kMaxChainSteps) {
      RaiseSheetFault("broken node chain");
      return false;
    }
    chain.push_back(at);
  }
  return true;
}

int SchemaEditor::UnlinkNodes(SchemaObject& object) {
  auto& owner = static_cast<SchemaObjectNode&>(object);
  if (!netTracking_ || owner.GetFirstNodeIndex() == kNoIndex) return 1;
  // The chain is gathered before any node is removed, since removal could destroy the links still
  // needed for the walk. Even a broken chain is removed as far as it could be followed. Clearing
  // the first index afterwards makes a repeated call harmless.
  std::vector<uint16_t> chain;
  const bool whole = ChainOf(nodes_, owner.GetFirstNodeIndex(), chain);
  for (uint16_t node : chain) nodes_.RemoveNode(node);
  owner.SetFirstNodeIndex(kNoIndex);
  return whole ? 1 : 0;
}

int SchemaEditor::DetachNodes(SchemaObject& object) {
  auto& owner = static_cast<SchemaObjectNode&>(object);
  if (!netTracking_ || owner.GetFirstNodeIndex() == kNoIndex) return 1;
  std::vector<uint16_t> chain;
  const bool whole = ChainOf(nodes_, owner.GetFirstNodeIndex(), chain);
  // The nodes are marked rather than removed, and the object keeps its chain index, unlike in
  // UnlinkNodes.
  for (uint16_t node : chain) nodes_.MarkNode(node);
  return whole ? 1 : 0;
}

void SchemaEditor::ResetNets() {
  // The stored chain indexes are cleared along with the table; otherwise they would lead to
  // entries later given to other objects.
  for (uint8_t type : {kSchemaComponent, kSchemaWire}) {
    ForEachLive(type, [](SchemaObject* object, uint16_t) {
      static_cast<SchemaObjectNode*>(object)->SetFirstNodeIndex(kNoIndex);
    });
  }
  nodes_.Reset();
}

void SchemaEditor::RegisterAllNodes(bool renumber) {
  // Goes through every slot and not only the live ones, because objects kept for other times may
  // also hold indexes from an earlier node table.
  for (int i = 0; i < GetItemCount(); ++i) {
    SchemaObject* object = GetObject(static_cast<uint16_t>(i));
    if (object && (object->GetType() == kSchemaComponent || object->GetType() == kSchemaWire)) {
      static_cast<SchemaObjectNode*>(object)->SetFirstNodeIndex(kNoIndex);
    }
  }
  ForEachLive(kSchemaComponent, [&](SchemaObject* object, uint16_t index) {
    auto* component = static_cast<SchemaComponent*>(object);
    // Without renumbering, components return to the nets stored in their plugs, for example those
    // read from a file.
    if (renumber) AllocPlugNumbers(*component);
    RegisterComponentNodes(*component, index);
  });
  // Wires follow the components because they carry no net number of their own: the plug nodes
  // should already be in place when the wire ends are added.
  ForEachLive(kSchemaWire, [&](SchemaObject* object, uint16_t index) {
    RegisterWireNodes(*static_cast<SchemaWire*>(object), index);
  });
}

// ---- Whole sheet -----------------------------------------------------------------

int SchemaEditor::CloneGroupInto(const SchemaEditor& source, uint16_t primary, uint32_t t) {
  // Collects the primary and its followers before copying. The bound by the source's item count
  // ends the walk if the links form a circle.
  std::vector<uint16_t> members{primary};
  for (uint16_t at = source.GetItem(primary)->next;
       at != kNoIndex && members.size() <= static_cast<std::size_t>(source.GetItemCount());
       at = source.GetItem(at)->next) {
    members.push_back(at);
  }
  uint16_t head = kNoIndex;
  for (uint16_t member : members) {
    const SchemaItem& item = *source.GetItem(member);
    SchemaObject* copy =
        item.object ? CloneObject(item.object, member == primary ? kClonePrimary : kCloneMember) : nullptr;
    if (copy == nullptr) {
      RaiseSheetFault("a sheet object not copied");
      // A primary that cannot be copied drops its whole group but lets the sheet copy go on, so
      // this is not a failure. Only a lack of room returns 0.
      if (member == primary) return 1;
      continue;
    }
    copy->SetOwner(nullptr);
    copy->SetGroupLink(head);
    uint16_t index = kNoIndex;
    // Inserted without OnObjectInserted, so the copies keep the source's plug and instance
    // numbers.
    if (InsertItem(kItemInUse, t, kNeverDeleted, index, head, item.order, copy) != 0) {
      DestroyObject(copy);
      return 0;
    }
    // The source's slot numbers mean nothing here, so the slot of the copied primary becomes the
    // head for the members that follow.
    if (head == kNoIndex) head = index;
  }
  return 1;
}

// Copies only what is alive in the source now, not its history. Iterating over primaries is enough
// because each brings its group, and all copies share the creation time t.
int SchemaEditor::CopyFrom(const SchemaEditor* source) {
  if (source == nullptr) return 0;
  nodes_.Reset();
  Free();
  if (!Init(static_cast<int16_t>(source->GetCapacity()))) return 0;
  const uint32_t t = StartModify();
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = source->GetFirstItemEx(cursor, index, kItemInUse | kItemPrimary, kAtCurrentTime); item;
       item = source->GetNextItemEx(cursor, index, kItemInUse | kItemPrimary, kAtCurrentTime)) {
    if (!CloneGroupInto(*source, index, t)) return 0;
  }
  EndModify(t);
  // The copy numbers what it adds (the netlist's supply blocks) after the source's components.
  instanceCounter_ = source->instanceCounter_;
  return 1;
}

void SchemaEditor::ApplyPageSetup(int16_t width, int16_t height, int32_t leftRail, int32_t rightRail, bool rebuild) {
  // The rebuild argument also switches tracking: passing false leaves the nets unmaintained until
  // tracking is turned on again.
  netTracking_ = rebuild;
  SetPageLimits(width, height);
  SetSheetSize(width, height);
  // The rails are set before the rebuild so that the new nets are formed with them.
  nodes_.SetRails(leftRail, rightRail);
  if (rebuild) nodes_.RebuildNet(true);
}

void SchemaEditor::NotifySelectedWatches() {
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, kMaskSelected, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, kMaskSelected, kAtCurrentTime)) {
    if (item->object && item->object->GetType() == kSchemaComponent) {
      // The watch list is given the instance number rather than the object pointer, so replacing
      // the object in a later step does not matter.
      WatchInfo_SelectComponent(sheetNumber_, static_cast<const SchemaComponent*>(item->object)->instance);
    }
  }
}

// ---- Netlist ------------------------------------------------------------------------

bool SchemaEditor::MapAddress(const SymbolV200& symbol, const SchemaComponent& component, std::string& out) const {
  out.clear();
  const char* address = component.address.GetSafeString();
  // An address beginning with '%' is already in final form and passes unchanged, such as "%I0.1".
  // Others depend on the mapper; without one the result is false and the text stays empty.
  if (address[0] == '%') {
    out = address;
    return true;
  }
  return mapper_ && mapper_(symbol, component, out);
}

int SchemaEditor::WriteNetlist(const char* path) {
  // References are assigned even when no netlist can be written, so calling this always renumbers
  // the components.
  AssignReferences();
  if (!netTracking_) {
    // Without nets the file of an earlier run is removed, so that it cannot be mistaken for the
    // current sheet's netlist.
    if (path) platform::RemoveFile(path);
    return 0;
  }
  return nodes_.WriteNetlist(path);
}
