// The fixed-point number field ("KQSPIN"): a text the user types and the arrow
// column at its right edge that steps the number at a press, repeats every 80 ms
// while an arrow is held (from the fifth tick, ten steps at a time from the twelfth)
// and steps while the pointer drags on the column's middle. The text is the
// authority: the value is parsed from it when read.
#pragma once

#include <memory>
#include <string>

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class QTimer;

class PROPDIALOGS_API kQC_Spin : public kQC_UseFontMoveable {
 public:
  enum Zone : int { kZoneNone = 0, kZoneUp = 1, kZoneMiddle = 2, kZoneDown = 3 };
  static constexpr int kRepeatMilliseconds = 80;
  static constexpr int kTextSize = 32;

  kQC_Spin(int32_t step, uint8_t integerDigits, uint8_t decimals);
  ~kQC_Spin() override;

  QWidget* CreateWindow(QWidget* parent) override;
  void OnPaint(platform::DeviceContext& dc) override;
  void OnLButtonDown(const ControlMessage& message) override;
  void OnMouseMove(const ControlMessage& message) override;
  void OnLButtonUp(const ControlMessage& message) override;
  void OnLButtonDblClk(const ControlMessage& message) override;
  void OnTimer(const ControlMessage& message) override;
  void OnKeyDown(const ControlMessage& message) override;
  void OnChar(const ControlMessage& message) override;
  void OnSetFocus(const ControlMessage& message) override;
  void OnKillFocus(const ControlMessage& message) override;
  void SetValue(ControlMessage& message, int redraw) override;
  int32_t GetValue(ControlMessage& message) override;

  // "0" for 0, else the sign and "%ld.%03ld" of the number split by 10^decimals; a
  // text longer than 31 characters gives "0".
  static std::string FormatNumber(int32_t number, int decimals);
  // An optional '-', the integer part up to '.', up to `decimals` fraction digits
  // padded with '0'.
  static int32_t ParseNumber(const std::string& text, int decimals);

  const std::string& GetSpinText() const { return text_; }
  int GetPressedZone() const { return pressedZone_; }
  int GetTicks() const { return ticks_; }
  bool IsTimerActive() const;

 private:
  void SetNumber(int32_t number);
  void StepBy(int32_t delta);
  void RemoveLastCharacter();
  bool TypeCharacter(char c);

  int32_t step_;
  uint8_t multiplier_ = 1;
  uint8_t ticks_ = 0;
  uint8_t decimals_;
  uint8_t budget_;
  uint16_t upEntry_;
  uint16_t downEntry_;
  int pressedZone_ = kZoneNone;
  std::string text_;
  int32_t lastY_ = 0;
  std::unique_ptr<QTimer> timer_;
};
