// The watch information tables on the controller and the packets read back:
// uploading a part's table (lock, write, unlock), its trace dump, reading the
// packets of the watches and animation parts, and handing the watch values to the
// watch window's value model.
//
// A table grows with its entries (ten bytes each). A packet longer than one reply
// (252 data bytes) is read in consecutive blocks from word 0 on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commons/vars/WatchManager.h"
#include "platform/MessageSink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/watches/AnimationReading.h"

// The words one read-data reply carries at most.
constexpr uint16_t kWatchBlockWords = 126;

// The value texts of the watch window as the live-control thread delivers them: the
// window reads them on notification (no worker touches a widget).
class WatchValueModel {
 public:
  virtual ~WatchValueModel() = default;
  // Column 1 of that row gets the text.
  virtual void SetValueText(int32_t row, const std::string& text) = 0;
};

// The watch window's model (null: none).
void SetWatchWindow(WatchValueModel* model);
WatchValueModel* GetWatchWindow();
// The debug diagram's view (null while no debug diagram is open). Once the view is
// replaced, no post reaches the old one any more.
void SetDebugViewSink(platform::MessageSink* sink);
platform::MessageSink* GetDebugViewSink();
// Posts to the debug diagram's view (from any thread); false without one.
bool PostToDebugView(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Builds the part's table, dumps it and uploads it: 0 on success or when a
// disconnect is under way, 3002 after three failed tries of a step. An upload that
// succeeds marks the layout of the table it sent as the controller's.
int PLCControl_SetWitData(WatchManager& manager, int animation);
// Builds the part's table and dumps it; the table's bytes.
std::vector<uint8_t> WatchData_BuildAndDump(WatchManager& manager, int animation);

// Reads the packets of the parts in `mask` (1 watches, 2 animation: only while the
// animation part is active) into the two buffers, sized to the packets: 0, or the
// first link result (`error` set, except for 3007 of the animation read). An
// animation packet read under the part's table also goes into `reading`, when given,
// with the places of the items it animates.
int WatchData_Read(uint32_t& readTag, int& error, std::vector<uint8_t>& watches, std::vector<uint8_t>& animation,
                   int mask, AnimationReading* reading = nullptr);

// For each entry of the watches part: a pause request (state 1) is acknowledged
// (state 2) and ends the pass; otherwise, while the part is active, an enabled entry
// of the current section gets its value text in its row. `layout` is the layout of
// the table the packet was read under (the uploaded one when the read began): when
// the entries no longer lay the packet out so, no value is handed out. A watch of
// an item that `animation` (the same poll's animation reading, when there was one)
// holds takes its value from there, as the sheet shows it.
void WatchData_Distribute(WatchValueModel* list, WatchManager& manager, const std::vector<uint8_t>& packet,
                          uint32_t layout, const AnimationReading* animation = nullptr);
