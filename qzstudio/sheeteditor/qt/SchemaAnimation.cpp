/*
 * Turns the components visible on a debug diagram into watch entries and paints the bytes the
 * controller returns for them. Restart drives one round: it collects the entries, pushes the
 * upload request, clears the entries' flags and offers a repaint. Painting runs separately, once
 * per layer: it takes the current packet and a snapshot of the entries and matches them by byte
 * offset. The entry list belongs to the global watch manager, so it is locked while it is refilled
 * or copied. Its active state decides whether the drawing shows values or placeholders.
 */
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "platform/Format.h"
#include "platform/MappedDeviceContext.h"
#include "platform/Mapping.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchValueText.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"

using platform::Point;
using platform::Rect;

namespace {

constexpr const char* kSource = "SchemaAnimation.cpp";
constexpr int kMissing = -5;
constexpr uint8_t kComponentType = 21;
constexpr uint16_t kLiveObjects = 1;
constexpr uint32_t kCurrentTime = static_cast<uint32_t>(-2);

// Shift of the LED from the component's centre, and the first image of the three-image set used
// there. The centre takes the large set; the four corners take the small one, 22 across and 8 up
// or down.
struct Overlay {
  int32_t dx, dy;
  int firstImage;
};
// By overlay position 1 to 5; any other value is the centre.
constexpr Overlay kOverlays[] = {{0, 0, 1}, {0, 0, 1}, {-22, -8, 4}, {22, -8, 4}, {-22, 8, 4}, {22, 8, 4}};

// The table has six entries, so the index is checked first. Position 7, for example, falls back to
// entry 0, which equals entry 1, the centre.
const Overlay& OverlayOf(uint8_t position) { return kOverlays[position >= 1 && position <= 5 ? position : 0]; }

// The LED images within a set: off, on, no value.
constexpr int kImageOff = 0, kImageOn = 1, kImageNoValue = 2;

// The view's image list holds them: images 1 to 3 the large set, 4 to 6 the small one.

bool IsUntypedDataType(uint16_t type) { return type == kIecNone || type == kIecAny; }

WatchManager& AnimationList() { return GetWatchInfoManager().GetAnimationManager(); }

// True when at least one of the four corners lies in the area, edges included: an extent whose
// right side equals the area's left side still counts if its top or bottom is within range.
bool Corner(const Rect& extent, const Rect& area) {
  const Point corners[] = {{extent.left, extent.top},
                           {extent.right, extent.top},
                           {extent.left, extent.bottom},
                           {extent.right, extent.bottom}};
  for (const Point& p : corners) {
    if (p.x >= area.left && p.x <= area.right && p.y >= area.top && p.y <= area.bottom) return true;
  }
  return false;
}

// The address the user wrote on the component: its address field, else its reference.
const char* WrittenAddress(const SchemaComponent& component) {
  return component.address.GetStrLength() != 0 ? component.address.GetSafeString()
                                               : component.reference.GetSafeString();
}

}  // namespace

// The mode is looked at once, here: a view whose document is not in debug mode at this moment does
// not register its sink.
SchemaAnimation::SchemaAnimation(SchemaEditorView& view) : view_(view), sink_(&view) {
  if (view_.GetDocument().GetMode() == SchemaEditorDoc::kDebug) SetDebugViewSink(&sink_);
}

SchemaAnimation::~SchemaAnimation() {
  // Another view may have registered its own sink since, and that registration must survive this
  // destructor.
  if (GetDebugViewSink() == &sink_) SetDebugViewSink(nullptr);
}

// ---- Collecting ------------------------------------------------------------------------

int SchemaAnimation::CollectAnimationItems(int force) {
  // Leaves before the list is touched, so the entries of the last collection stay as they are
  // while the controller is stopped.
  if (!force && !GetPLCStatus().IsRunning()) return 0;
  WatchManager& list = AnimationList();
  // Deactivated before the refill, so that a paint in between shows placeholders instead of
  // reading the old packet with the new entries' offsets. Nothing in this class activates the list
  // again.
  list.SetActive(0);
  const auto lock = list.LockEntries();
  list.RemoveAll();
  ViewGeometry& geometry = view_.Geometry();
  Rect area = geometry.DeviceRectToLogical(geometry.GetViewClientRect(), true);
  const int32_t origin = geometry.GetOriginOffset();
  // Takes the origin offset out, so that the area compares with the components' extents, and
  // widens it to the left and top. With an origin of 100, a left edge of 500 becomes 500 - 100 -
  // 56 = 344, while a right edge of 1200 becomes 1100.
  area = Rect{area.left - origin - kCollectMargin, area.top - origin - kCollectMargin, area.right - origin,
              area.bottom - origin};
  OutputWrite(
      'B', platform::Format("Collect, visible=(%d,%d,%d,%d)\n", area.left, area.top, area.right, area.bottom).c_str());
  SchemaEditor& sheet = view_.Sheet();
  Schema::Cursor cursor;
  uint16_t index = 0;
  int total = 0;
  // The limit is checked between components, so a component's items are not split: at 63 entries,
  // a component with three items still goes in whole and the list ends at 66.
  for (SchemaItem* item = sheet.GetFirstItemEx(cursor, index, kLiveObjects, kCurrentTime); item && total < kMaxEntries;
       item = sheet.GetNextItemEx(cursor, index, kLiveObjects, kCurrentTime)) {
    // This type check is what makes the cast to SchemaComponent below valid.
    if (!item->object || item->object->GetType() != kComponentType) continue;
    Rect extent;
    if (!item->object->GetExtent(extent, nullptr) || !Corner(extent, area)) continue;
    CollectComponent(static_cast<SchemaComponent&>(*item->object), total);
  }
  OutputWrite('B', platform::Format("Collected total %d\n", list.GetEntries().GetCount()).c_str());
  return 1;
}

// Adds one entry for each exported item of the symbol's data structure and raises total by the
// number accepted. A symbol missing from the library is reported as an error; a symbol without
// items or a component without data is passed over silently.
int SchemaAnimation::CollectComponent(SchemaComponent& component, int& total) {
  LibraryV200* library = view_.GetDocument().GetBackView().GetLibrary();
  SymbolV200* symbol = library ? library->GetSymbolByName(component.symbolName.GetSafeString(), nullptr) : nullptr;
  if (!symbol) {
    RaiseError(kMissing, 0, 1, kSource, __LINE__, component.symbolName.GetSafeString());
    return 0;
  }
  const DataStructItemList* items = symbol->GetLanguagePertinentDataStructure(kTargetLanguage);
  ComponentV200* data = component.GetData();
  if (!items || items->GetCount() == 0 || !data) return 0;
  const char* name = component.symbolName.GetSafeString();
  const char* operand = component.reference.GetSafeString();
  // Chosen for the component as a whole: all its entries are drawn either as LEDs or as value
  // labels, in different layers.
  const bool led = library->IsOutputBlock(name) || library->IsInputBlock(name);
  const bool debug = view_.GetDocument().GetMode() == SchemaEditorDoc::kDebug;
  Rect extent;
  component.GetExtent(extent, nullptr);
  int added = 0;
  uint32_t lastFlags = 0;
  for (int i = 0; i < items->GetCount(); ++i) {
    const DataStructItem& dataItem = *items->Get(i);
    if (!dataItem.exportFlag || !symbol->IsCompTypeEx(kAnimatedSymbol)) continue;
    WatchEntry entry;
    entry.type = dataItem.dataType;
    if (!symbol->IsCompTypeEx(kLedOnlySymbol)) {
      // The label needs a field of the item's name to supply its position and type, so an item
      // without one is dropped. LED-only symbols skip this block.
      ShowFieldItem* field = data->pSearchFieldByName(dataItem.name.GetSafeString());
      if (!field) continue;
      entry.shownField = field;
      // Starts with the item's declared type; a project variable named by the reference replaces
      // it below, unless that variable is untyped. The label is formatted by this field type,
      // while entry.type keeps the declared one.
      field->dataType = dataItem.dataType;
      if (const AliasVariable* variable = VariablesManager::FindByName(GetProjectVariables(), operand)) {
        kQC_String text;
        VariablesMapping_MapItem(nullptr, text, symbol, operand, component.address.GetSafeString());
        if (text.GetSafeString()[0] == '\0') RaiseError(kMissing, 0, 1, kSource, __LINE__, operand);
        if (!IsUntypedDataType(variable->dataType)) field->dataType = variable->dataType;
      }
      // Forgets the label size that DrawValueLabel stores in these two words, so that the next
      // drawing does not start from the size of an earlier text.
      field->words[0] = field->words[1] = 0;
    }
    entry.flags = led ? kLedItem : 0;
    entry.sheet = static_cast<int16_t>(view_.GetDocument().GetDocumentId());
    entry.instance = component.instance;
    entry.component = &component;
    entry.componentName = name;
    entry.reference = operand;
    entry.itemName = dataItem.name;
    entry.offset = static_cast<int32_t>(dataItem.value);
    entry.kind = 1;
    // Labels are placed from the top left corner and LEDs from the centre. Integer division rounds
    // the centre down: an extent from 100 to 141 has its centre at 120.
    entry.anchorX = extent.left;
    entry.anchorY = extent.top;
    entry.centreX = extent.left + (extent.right - extent.left) / 2;
    entry.centreY = extent.top + (extent.bottom - extent.top) / 2;
    DirectAddress address;
    kQC_String text;
    const int mapped = VariablesMapping_MapItem(&address, text, symbol, operand, component.address.GetSafeString());
    if (debug && text.GetSafeString()[0] == '\0' && symbol->IsCompTypeEx(kNeedsAddress))
      RaiseError(kMissing, 0, 1, kSource, __LINE__, operand);
    // Tested ahead of the mapping result, so a constant item is entered without an address and
    // raises no address warning.
    if (dataItem.generationFlag != 0) {
      entry.constant = 1;
      entry.hook = 1;  // the controller supplies a constant item from the block's hook
    } else if (mapped && text.GetSafeString()[0] != '\0') {
      entry.mappedByteOffset = address.byteOffset;
      entry.mappedBit = address.bitInByte;
    } else {
      // The warning names the mapped text if there is one, else what the user wrote. It is given
      // even for an item that is still entered afterwards.
      const char* written = WrittenAddress(component);
      TellNoAddress(text.GetSafeString()[0] != '\0' ? text.GetSafeString() : written, name);
      // A block read at the address written on it has no value when the controller has
      // no such place: it is drawn without one. Others are read through their instance.
      if (symbol->IsCompTypeEx(kNeedsAddress) && written[0] != '\0') continue;
    }
    // An entry the list refuses is reported and not counted, and the remaining items are still
    // tried.
    if (AnimationList().AddEntry(&entry) == 0) {
      RaiseError(kMissing, 0, 1, kSource, __LINE__, name);
      continue;
    }
    ++added;
    // Serves the log line below; it stays 0, and the line names no watch type, when no entry was
    // accepted.
    lastFlags = entry.flags;
  }
  total += added;
  OutputWrite('B',
              platform::Format("Component %s, Reference %s, Instance %d -> %d watches (WatchType=%s)\n", name, operand,
                               component.instance, added, (lastFlags & kLedItem) != 0 ? "IO Object (Using Leds)" : "")
                  .c_str());
  return added;
}

void SchemaAnimation::TellNoAddress(const char* address, const char* component) {
  const std::string key = platform::Format("%d %s %s", view_.GetDocument().GetDocumentId(), address, component);
  // The insertion fails for a key already present, which ends the call. Without this, each new
  // collection of the same sheet would repeat the warning.
  if (!toldNoAddress_.insert(key).second) return;
  CompilerMessagePushWarning(
      platform::Format("No valid address was assigned to %s of component %s\n", address, component).c_str(), "DBG",
      kNoAddressWarning);
}

int SchemaAnimation::RequestAnimationUpload() {
  LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_ANIMATION, 0);
  return 0;
}

void SchemaAnimation::Restart() {
  // The collection must come before the request, because the request carries no entries itself: it
  // asks for the upload of whatever the shared list holds.
  CollectAnimationItems(0);
  RequestAnimationUpload();
  AnimationList().ClearEntryFlag8();
  // Repaints only if the list is active at this point. A collection that just ran has deactivated
  // it, so the picture then normally waits for the packet.
  OnAnimationReady();
}

// ---- Drawing ---------------------------------------------------------------------------

std::vector<SchemaAnimation::Item> SchemaAnimation::Snapshot() {
  WatchManager& list = AnimationList();
  const auto lock = list.LockEntries();
  std::vector<Item> items;
  const WatchEntryList& entries = list.GetEntries();
  items.reserve(static_cast<std::size_t>(entries.GetCount()));
  for (int i = 0; i < entries.GetCount(); ++i) {
    const WatchEntry& e = *entries.Get(i);
    // Flags, offsets and points are copied, but component and field remain pointers to the sheet's
    // own objects. A snapshot must therefore not be kept beyond the life of those objects;
    // DrawAnimation uses it within one call.
    items.push_back(Item{e.flags, e.watchOffset, e.watchBit, static_cast<SchemaComponent*>(e.component),
                         static_cast<ShowFieldItem*>(e.shownField), Point{e.centreX, e.centreY},
                         Point{e.anchorX, e.anchorY}});
  }
  return items;
}

// A missing value wins over on and inverted. At position 3 the set starts at image 4: on gives 5,
// on with inversion gives 4, and no value gives 6.
int SchemaAnimation::LedImage(uint8_t overlay, bool present, bool on, bool inverted) {
  const int first = OverlayOf(overlay).firstImage;
  if (!present) return first + kImageNoValue;
  return first + (on != inverted ? kImageOn : kImageOff);
}

Point SchemaAnimation::LedOffset(uint8_t overlay) {
  const Overlay& o = OverlayOf(overlay);
  return Point{o.dx, o.dy};
}

int SchemaAnimation::DrawAnimation(platform::MappedDeviceContext& dc, const std::vector<uint8_t>& data, Layer layer) {
  const bool active = AnimationList().GetActive() != 0;
  const uint8_t overlay = GetEnvironmentBlock().ani_led_pos;
  for (const Item& item : Snapshot()) {
    if (!item.component) continue;
    // On an active list, a component without data ends the whole drawing, not just this item. On
    // an inactive list it is tolerated, and the LED is drawn without a value.
    if (active && !item.component->GetData()) return 0;
    const bool led = (item.flags & kLedItem) != 0;
    // Each entry belongs to exactly one layer, so the two passes of a paint together draw it once.
    if (led != (layer == Layer::kLeds)) continue;
    if (!led) {
      DrawValueLabel(dc, item, data);
      continue;
    }
    // The offset check must hold before the byte is read in the next line; an entry beyond the end
    // of a short packet counts as having no value.
    const bool present = active && (item.flags & WATCHENTRY_SHOWN) != 0 && item.dataOffset < data.size();
    // The mask keeps the shift within one byte. Bit 2 of a byte 0x04 gives (0x04 >> 2) & 1 = 1, so
    // the LED is on.
    const bool on = present && ((data[item.dataOffset] >> (item.dataBit & 7)) & 1) != 0;
    const bool inverted = item.component->GetData() && item.component->GetData()->IsCompTypeEx(kInvertedLed);
    const Point offset = LedOffset(overlay);
    Point at{item.centre.x + offset.x, item.centre.y + offset.y};
    view_.DrawImageAt(dc, at, view_.GetImageList(), LedImage(overlay, present, on, inverted), true);
  }
  return 1;
}

int SchemaAnimation::FormatValue(std::string& text, uint16_t type, const uint8_t* value, std::size_t size,
                                 uint32_t kind) {
  WatchValue_Format(text, type, value, size, kind);
  return 1;
}

int SchemaAnimation::BuildValueLabel(std::string& text, const Item& item, uint16_t type,
                                     const std::vector<uint8_t>& data, uint32_t format) {
  const std::size_t width = WatchValue_Width(type);
  // The whole value must fit both the fixed block and the packet received. A two-byte value at
  // offset 255 would end at 257, past the 256 bytes, and shows "-".
  if ((item.flags & WATCHENTRY_SHOWN) == 0 || std::size_t{item.dataOffset} + width > kDataBlockSize ||
      std::size_t{item.dataOffset} + width > data.size()) {
    text = "-";
    return 0;
  }
  // The formatter gets the number of bytes left from the offset on, not the packet's full size.
  WatchValue_FormatLabel(text, type, data.data() + item.dataOffset, data.size() - item.dataOffset, format);
  return 1;
}

void SchemaAnimation::DrawValueLabel(platform::MappedDeviceContext& dc, const Item& item,
                                     const std::vector<uint8_t>& data) {
  ShowFieldItem* field = item.field;
  if (!field) return;
  std::string text = "-";
  // An inactive list keeps the "-" set above. The result of BuildValueLabel can be ignored because
  // it sets the text in both cases.
  if (AnimationList().GetActive()) {
    BuildValueLabel(text, item, field->dataType, data, static_cast<uint32_t>(GetEnvironmentBlock().debug_win_num_fmt));
  }
  SchemaEditorBackView& renderer = view_.GetDocument().GetBackView();
  // The field's position is relative to the component's top left corner, so the two are added
  // before the conversion to drawing coordinates.
  const Point anchor = renderer.ToDrawing(Point{item.anchor.x + field->x, item.anchor.y + field->y});
  // Centred on the anchor, black on light blue, filled, without its own frame line.
  const SchemaTextBlockStyle style{24, 5, 0, 0x000000, kLabelBackground, 0, {}, 0x000000, 1, 0, 2, 2};
  const FontDescriptor* font = GetDefaultFontDescriptor(2);
  const TextBlockFont blockFont = font ? TextBlockFont::Of(*font) : TextBlockFont{"Arial", 0, 8};
  platform::Size size{static_cast<int32_t>(field->words[0]), static_cast<int32_t>(field->words[1])};
  // The size goes in from the last drawing and comes back for the next one; the last argument
  // tells whether a stored width exists. CollectComponent resets it to zero.
  renderer.GetTextDrawer().DrawTextBlock(dc, kLabelFlags, anchor, text.c_str(), blockFont, style, &size,
                                         field->words[0] != 0);
  field->words[0] = static_cast<uint32_t>(size.cx);
  field->words[1] = static_cast<uint32_t>(size.cy);
}

// ---- Redrawing -------------------------------------------------------------------------

int SchemaAnimation::OnAnimationReady() {
  if (AnimationList().GetActive() != 1 || view_.GetDocument().GetMode() != SchemaEditorDoc::kDebug) return 0;
  view_.RepaintNow();
  return 0;
}

int SchemaAnimation::DrawAnimationPlaceholders() {
  // The mirror of OnAnimationReady: it does nothing when the list is active. Outside debug mode it
  // still returns 1, but without a repaint.
  if (AnimationList().GetActive() == 1) return 0;
  if (view_.GetDocument().GetMode() != SchemaEditorDoc::kDebug) return 1;
  view_.RepaintNow();
  return 1;
}

void SchemaAnimation::Paint(platform::MappedDeviceContext& dc, Layer layer) {
  if (view_.GetDocument().GetMode() != SchemaEditorDoc::kDebug) return;
  // The packet is fetched anew for each layer; its size is checked again for each item drawn.
  DrawAnimation(dc, GetWatchInfoManager().AnimationPacket(), layer);
}
