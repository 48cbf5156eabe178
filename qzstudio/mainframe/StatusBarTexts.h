// The texts of the main frame's status bar: the message pane with its status text
// that stays for 20 timer ticks, the cursor text, the connection text and the
// modified flags. The panes and their widths are a fixed table.
#pragma once

#include <cstdint>
#include <string>

class CommSection;
class PLCStatus;

struct StatusPane {
  int32_t id;           // 0 for the message pane
  const char* initial;  // the text until the first update
  int32_t width;        // in pixels; 0 for the stretching message pane
};

inline constexpr uint32_t kStatusBarId = 59393;
// The message pane, then 32922 to 32927.
inline constexpr StatusPane kStatusPanes[] = {
    {0, "", 0},         {32922, "ACTIVITIES", 120}, {32923, "<*>", 320},
    {32924, "TGT", 60}, {32925, "SUPERVISOR", 60},  {32926, "X=0,Y=0", 120},
    {32927, "-", 32},
};

// Bits of the modified flags.
enum : uint32_t { kModifiedWorkspace = 0x1, kModifiedDocument = 0x2 };

class StatusBarTexts {
 public:
  static constexpr uint16_t kStatusTicks = 20;

  // Stores the text; it shows for the next 20 ticks.
  void SetStatusText(const char* text);
  // One tick of the frame timer.
  void TickStatusText();
  // Pane 32922: the status text while it lasts, else "Ready".
  std::string ActivityText() const;
  // "X: %d,Y: %d (%s)".
  void SetCursorText(int32_t x, int32_t y, const char* name);
  const std::string& GetCursorText() const { return cursorText_; }

  // Pane 32923 from the communication settings and the controller's status.
  static std::string ConnectionText(const CommSection& comm, const PLCStatus& status);
  // Pane 32927: "" or "*", "W" and/or "D", "*".
  static std::string ModifiedFlagsText(uint32_t flags);

 private:
  std::string statusText_;
  uint16_t statusTicks_ = 0;
  std::string cursorText_;
};
