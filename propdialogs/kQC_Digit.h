// The thumb-wheel number field ("KQDIGIT"): a row of seven-segment digits, each with
// an arrow above and below that steps it (without carry), typed in as a whole
// number, cleared by a double click on a digit. The range is only checked when the
// dialog is accepted.
#pragma once

#include <array>

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_Digit : public kQC_Moveable {
 public:
  // Hit zones.
  enum Zone : uint16_t { kZoneNone = 0, kZoneUp = 1, kZoneDigit = 2, kZoneDown = 3 };
  static constexpr int32_t kGlyphWidth = 9;
  static constexpr int32_t kBlockHeight = 32;

  explicit kQC_Digit(uint16_t digitCount);
  ~kQC_Digit() override;

  QWidget* CreateWindow(QWidget* parent) override;
  void OnPaint(platform::DeviceContext& dc) override;
  void OnLButtonDown(const ControlMessage& message) override;
  void OnLButtonUp(const ControlMessage& message) override;
  void OnMouseMove(const ControlMessage& message) override;
  void OnLButtonDblClk(const ControlMessage& message) override;
  void OnKeyDown(const ControlMessage& message) override;
  void OnChar(const ControlMessage& message) override;
  void OnSetFocus(const ControlMessage& message) override;
  void OnKillFocus(const ControlMessage& message) override;
  void SetValue(ControlMessage& message, int redraw) override;
  int32_t GetValue(ControlMessage& message) override;

  void SetDigitCount(uint16_t count) { digitCount_ = count; }
  uint16_t GetDigitCount() const { return digitCount_; }
  uint16_t GetHitZone() const { return hitZone_; }
  // The shown digit at position i (0 = leftmost of the shown ones).
  int ShownDigit(int i) const;
  // The top-left corner of the figure block in client coordinates.
  platform::Point BlockOrigin() const;

 private:
  // Sets hit zone, index and rectangle for the point; answers the zone.
  uint16_t HitTest(int32_t x, int32_t y);
  // The value printed as twelve digits ("%012ld").
  std::string TwelveDigits() const;
  void ChangeDigit(int position, int delta);
  void SetCursorShape(uint16_t zone);
  void RestoreCursor();

  uint16_t digitCount_;
  std::array<uint16_t, 10> focusedGlyphs_{};
  std::array<uint16_t, 10> plainGlyphs_{};
  std::array<uint16_t, 4> arrows_{};  // up raised, up sunken, down raised, down sunken
  platform::Rect hitRect_;
  uint16_t hitIndex_ = 0;
  uint16_t hitZone_ = kZoneNone;
  bool cursorSaved_ = false;
};
