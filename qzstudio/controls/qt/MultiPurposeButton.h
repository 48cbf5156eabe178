// The multi-purpose button (MultiPurposeButtonModel under a QWidget): a push
// button or a toggle with images that posts USERMSG_MPB_CLICKED (wParam its id,
// lParam 0) to its notify window when clicked. The watch window's "Section Edit"
// is a push button, its "Watch Enable" a toggle with the images of bitmap 935.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "qzstudio/controls/MultiPurposeButtonModel.h"
#include "qzstudio/core/UserMessages.h"

class MultiPurposeButton : public QWidget {
 public:
  MultiPurposeButton(QWidget* parent, int id);

  int GetId() const { return id_; }
  void SetNotifyWindow(QObject* window) { notify_ = window; }
  // MultiPurposeButtonModel::kPush or kToggle.
  void SetMode(int32_t mode);
  // The text in the system's 8-bit code page; "*MPB*" until set.
  void SetText(const char* text);
  bool SetDown(bool down);
  // The font of the text; the IDE's font of kind 3 until set.
  void SetFont(const platform::Font& font);
  // The images of that bitmap id, each `width` x `height`, the mask colour
  // transparent; false when the bitmap cannot be loaded.
  bool SetImages(uint16_t bitmapId, int32_t width, int32_t height, platform::Color mask);
  const MultiPurposeButtonModel& Model() const { return model_; }

  // The size its text and image need (NeededSize of the model).
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const platform::Font* TextFont() const;
  void Apply(const MultiPurposeButtonModel::MouseResult& result);

  MultiPurposeButtonModel model_;
  int id_;
  QPointer<QObject> notify_;
  QPixmap images_;
  std::optional<platform::Font> font_;
};
