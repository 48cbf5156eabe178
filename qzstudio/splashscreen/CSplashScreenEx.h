// The splash window: a bitmap centred on the screen, an optional transparent colour
// cut away as the window's shape, fading in and out, closing and freeing itself when
// its display time has passed. The creator does not wait for it.
#pragma once

#include <QSplashScreen>
#include <cstdint>
#include <optional>

class QWidget;

class CSplashScreenEx : public QSplashScreen {
 public:
  // Style flags.
  enum : uint32_t { kFadeIn = 0x1, kFadeOut = 0x2, kShadow = 0x4, kCenter = 0x8 };

  CSplashScreenEx();

  // Keeps the parent, text (may be null), display time and style flags; 1.
  int Create(QWidget* parent, const char* text, int32_t displayMs, uint32_t style);
  // The bitmap resource with that colour cut away, or none; 1, or 0 for an unknown id.
  int SetBitmap(uint16_t resourceId, std::optional<QRgb> transparent);
  int SetBitmap(uint16_t resourceId, int red, int green, int blue);
  // Shows it and starts the display time.
  void Show();

  int32_t GetDisplayTime() const { return displayMs_; }
  uint32_t GetStyle() const { return style_; }

 private:
  void Fade(double from, double to, int ms);
  void BeginClose();

  int32_t displayMs_ = 0;
  uint32_t style_ = 0;
};
