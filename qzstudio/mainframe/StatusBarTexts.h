// The texts of the main frame's status bar: the message pane with its status text
// that stays for 20 timer ticks, the cursor text, the connection text and the
// modified flags. The panes and their least widths are a fixed table.
#pragma once

#include <cstdint>
#include <string>

#include "qzstudio/core/ActionTable.h"

class CommSection;
class PLCStatus;

struct StatusPane {
  int32_t id;           // 0 for the message pane
  const char* initial;  // the text until the first update
  int32_t width;        // the least it takes, in pixels; 0 for the stretching message pane
};

inline constexpr uint32_t kStatusBarId = kCmdViewStatusBar;
// The indicator panes after the message pane.
enum StatusPaneId : int32_t {
  kPaneActivity = 32922,
  kPaneConnection = 32923,
  kPaneTarget = 32924,
  kPaneMode = 32925,
  kPaneCursor = 32926,
  kPaneModified = 32927,
};
inline constexpr StatusPane kStatusPanes[] = {
    {0, "", 0},
    {kPaneActivity, "ACTIVITIES", 120},
    {kPaneConnection, "<*>", 320},
    {kPaneTarget, "TGT", 60},
    {kPaneMode, "SUPERVISOR", 60},
    {kPaneCursor, "X=0,Y=0", 120},
    {kPaneModified, "-", 32},
};

// Bits of the modified flags.
enum : uint32_t { kModifiedWorkspace = 0x1, kModifiedDocument = 0x2 };

class StatusBarTexts {
 public:
  static constexpr uint16_t kStatusTicks = 20;

  // Stores the text; it shows for the next 20 ticks.
  void SetStatusText(const char* text);
  // One tick of the frame timer; the text stays while `held` (a process of the queue is
  // under way, whose next text or end replaces it).
  void TickStatusText(bool held);
  // kPaneActivity: the status text while it lasts, else "Ready".
  std::string ActivityText() const;
  // "X: %d,Y: %d (%s)".
  void SetCursorText(int32_t x, int32_t y, const char* name);
  const std::string& GetCursorText() const { return cursorText_; }

  // kPaneConnection from the communication settings and the controller's status: the
  // serial port by its device path when one is set, the controller's UDP port beside
  // its address when it is not the controller's own; no address while the simulated
  // controller the LAN link reaches has ended (`simulatorEnded`).
  static std::string ConnectionText(const CommSection& comm, const PLCStatus& status, bool simulatorEnded = false);
  // The port the link uses, as the connection pane names it: the serial device's path
  // or "COM1" to "COM32", or the controller's address with its UDP port unless that
  // is the controller's own.
  static std::string LinkName(const CommSection& comm);
  // kPaneModified: "" or "*", "W" and/or "D", "*".
  static std::string ModifiedFlagsText(uint32_t flags);

 private:
  std::string statusText_;
  uint16_t statusTicks_ = 0;
  std::string cursorText_;
};
