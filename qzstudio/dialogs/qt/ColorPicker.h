// A button that shows a colour and lets the user choose another one in a non-native
// QColorDialog (run through ExecModal, so tests can script it); a choice that
// changes the colour is reported to the change handler. Colours are 0x00BBGGRR.
#pragma once

#include <QPushButton>
#include <cstdint>
#include <functional>

class ColorPicker : public QPushButton {
 public:
  explicit ColorPicker(QWidget* parent = nullptr);

  void SetColor(uint32_t colour);
  uint32_t GetColor() const { return colour_; }
  void SetChangeHandler(std::function<void(uint32_t)> handler) { changed_ = std::move(handler); }
  // Opens the colour dialog as a click does.
  void Choose();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t colour_ = 0;
  std::function<void(uint32_t)> changed_;
};

// 0x00BBGGRR and QColor.
QColor ToQColor(uint32_t colour);
uint32_t FromQColor(const QColor& colour);
