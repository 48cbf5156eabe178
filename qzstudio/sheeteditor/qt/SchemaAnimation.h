// SchemaAnimation: the live state of a debug diagram. It collects the watchable
// items of the components in view into the animation part of the watch information
// (at most about 64 entries), asks the live-control thread to upload that list, and
// draws what the controller sent back: a LED image on every input and output block
// and a value label on every watched field of the other animated components.
//
// The LEDs are part of the sheet's picture, drawn under the symbols and their labels
// (a contact's or coil's lamp shines between its plates or arcs, its letter and its
// address over it); the value labels are drawn over the sheet. A packet that arrives
// repaints the view at once.
//
// The live-control thread fills the animation packet and marks the entries that
// received a value; the drawing works on a copy of the packet and on a snapshot of
// the entries taken under the entries' lock. The list is emptied and refilled only
// while it is inactive and locked.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/qt/QtMessageSink.h"

class SchemaComponent;
class SchemaEditorView;
class ShowFieldItem;
class WatchEntry;
namespace platform {
class MappedDeviceContext;
}

class SchemaAnimation {
 public:
  // Collection stops after the component that brings the list to this many entries.
  static constexpr int kMaxEntries = 64;
  // The area collected reaches this far left of and above the window.
  static constexpr int32_t kCollectMargin = 56;
  static constexpr std::size_t kDataBlockSize = 256;
  static constexpr int kLedSize = 32;
  // Entry flag: the item is drawn as a LED (its symbol is an input or output block).
  static constexpr uint32_t kLedItem = 1;
  // Extended symbol bits: animated, LED only (no value fields), LED inverted.
  static constexpr uint32_t kAnimatedSymbol = 0x20;
  static constexpr uint32_t kLedOnlySymbol = 0x40;
  static constexpr uint32_t kInvertedLed = 0x1000;
  // The extended bit of a symbol that needs an address.
  static constexpr uint32_t kNeedsAddress = 8;
  // The data structure the animation reads.
  static constexpr uint8_t kTargetLanguage = 254;
  // Value kinds of FormatValue.
  enum : uint32_t {
    kKindSixteenths = 4,
    kKindSixteenthsTenth = 8,
    kKindTenths = 16,
    kKindDecimal = 4096,
    kKindHex = 8192
  };
  // The warning of an item without a valid address.
  static constexpr uint16_t kNoAddressWarning = 16001;
  // The label's colours and draw flags (frame drawn, rounded).
  static constexpr uint32_t kLabelBackground = 0xE6C59D;
  static constexpr uint32_t kLabelFlags = 0x28001;

  // One entry as the drawing needs it, copied under the entries' lock.
  struct Item {
    uint32_t flags = 0;
    uint16_t dataOffset = 0;
    uint8_t dataBit = 0;
    SchemaComponent* component = nullptr;
    ShowFieldItem* field = nullptr;
    platform::Point centre, anchor;
  };

  // The view of a debug diagram receives the live-control thread's animation
  // messages while it exists.
  explicit SchemaAnimation(SchemaEditorView& view);
  ~SchemaAnimation();
  SchemaAnimation(const SchemaAnimation&) = delete;
  SchemaAnimation& operator=(const SchemaAnimation&) = delete;

  // Collects the items of the components in view (only while the controller runs
  // unless forced): 1 when collected, else 0.
  int CollectAnimationItems(int force);
  // Asks the live-control thread to upload the list; 0.
  int RequestAnimationUpload();
  // The view's animation timer ran out or its sheet was loaded: the items in view
  // collected anew (while the controller runs), their upload asked for, and every item
  // without its value until the values come.
  void Restart();
  // What the picture of a debug diagram holds of the animation: the LEDs, under the
  // sheet, and the value labels, over it.
  enum class Layer { kLeds, kLabels };
  // Draws the items of the layer from the packet: 1, or 0 without entries'
  // components on an active list.
  int DrawAnimation(platform::MappedDeviceContext& dc, const std::vector<uint8_t>& data, Layer layer);
  // A packet arrived: the view repainted at once when the list is active on a debug
  // diagram. 0.
  int OnAnimationReady();
  // While the list is inactive, LEDs without a value and "-" labels (the view
  // repainted at once): 1, or 0 when the list is active.
  int DrawAnimationPlaceholders();
  // The view's paint of a debug diagram draws the layer where it lies in the picture.
  void Paint(platform::MappedDeviceContext& dc, Layer layer);

  // The entries, copied under their lock.
  static std::vector<Item> Snapshot();
  // One form (kinds above) of the value of that type at `value`: 1.
  static int FormatValue(std::string& text, uint16_t type, const uint8_t* value, std::size_t size, uint32_t kind);
  // The label of an item: "-" (0) without a value or past the packet, else the forms
  // the debug value format selects (1).
  static int BuildValueLabel(std::string& text, const Item& item, uint16_t type, const std::vector<uint8_t>& data,
                             uint32_t format);
  // The LED image (1 to 6) of an overlay position (1 to 5).
  static int LedImage(uint8_t overlay, bool present, bool on, bool inverted);
  // Where the LED sits from the component's centre for an overlay position.
  static platform::Point LedOffset(uint8_t overlay);

 private:
  int CollectComponent(SchemaComponent& component, int& total);
  // Tells once, for the view's life, that the address written on a component of the
  // sheet shown maps to no place of the controller.
  void TellNoAddress(const char* address, const char* component);
  void DrawValueLabel(platform::MappedDeviceContext& dc, const Item& item, const std::vector<uint8_t>& data);

  SchemaEditorView& view_;
  platform::QtMessageSink sink_;
  std::set<std::string> toldNoAddress_;  // sheet, address and component of each told
};
