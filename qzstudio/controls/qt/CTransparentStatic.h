// A static control that paints its bitmap at its top-left corner at the bitmap's
// own size and then its own text over it, black on a transparent background, in
// the alignment and ellipsis of its style (StaticTextStyle). Without a bitmap it
// paints nothing but the text: what lies behind it shows through.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

class CTransparentStatic : public QWidget {
 public:
  explicit CTransparentStatic(QWidget* parent, uint32_t style = 0);

  void SetBitmap(const QImage& bitmap);
  // The text in the system's 8-bit code page.
  void SetWindowText(const char* text);
  QString WindowText() const { return text_; }
  uint32_t Style() const { return style_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t style_;
  QImage bitmap_;
  QString text_;
};
