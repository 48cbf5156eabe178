// The scrollable picture of the controller board on the pin page: the picture, a
// marker on every placed pin, the pin labels, frames round the hovered and the
// selected pin and a cross-hair in the middle. A pin answers the mouse on its marker
// and on its label: hovering shows the pin on the page, clicking selects it there.
// In the page's learning mode the viewer looks for the contact pad under the mouse
// instead and hands the pad's centre to the page.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "commons/xml/pinproperties.h"
#include "qzstudio/dialogs/dpagedconfiguration/BoardPixelMap.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"
#include "qzstudio/schemaeditor/renderer/TextBlockDrawer.h"

// What the viewer asks of the page it reports to.
class PinViewerOwner {
 public:
  virtual ~PinViewerOwner() = default;
  virtual PinPropertiesList& GetPins() = 0;
  virtual int IsEditable() const = 0;
  virtual int GetLearningMode() const = 0;
  virtual void SetLearnedPoint(int32_t x, int32_t y) = 0;
  // Shows the pin in the editor (none: empties and disables it).
  virtual void ShowPin(const PinPropertiesItem* pin) = 0;
  // Selects the list row of the pin, focused or not; false when the list has none.
  virtual bool SelectPinRow(int32_t id, bool focus) = 0;
  // The user chose the pin: the page moves to it as from its list, asking first when
  // the pin being edited was changed; whether it moved.
  virtual bool MoveToPin(const PinPropertiesItem& pin) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
};

class GraphicalPinConfigurationViewer : public QAbstractScrollArea {
 public:
  explicit GraphicalPinConfigurationViewer(QWidget* parent);

  void SetOwner(PinViewerOwner* owner) { owner_ = owner; }
  // Loads the board picture of that bitmap id and sets the scroll ranges; 1, or 0
  // (nothing changed) when there is no such bitmap.
  int LoadPicture(uint16_t id);
  // Scrolls picture point x, y into the middle of the window.
  void CentreOn(int32_t x, int32_t y);

  uint16_t SelectedPin() const { return selected_; }
  // Frames that pin as the selected one (0: none).
  void SetSelectedPin(uint16_t id);
  uint16_t HoveredPin() const { return hovered_; }
  platform::Point Offset() const { return offset_; }
  // The window point of the picture's top-left pixel at the last paint.
  platform::Point Origin() const { return origin_; }
  const PadLearning& Pad() const { return pad_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A label as a paint drew it: its pin's id and the picture rectangle its block covers.
  struct LabelBox {
    int32_t pin = 0;
    QRect box;
  };

  void OnScroll(Qt::Orientation orientation, int action);
  void SetBars();
  QImage PaintImage();
  void PaintPins(QPainter& painter);
  // The pin drawn at picture point p: the one whose marker box holds it, else the one
  // whose label does (of overlapping labels the one drawn last, on top); none beside.
  const PinPropertiesItem* PinAt(platform::Point p);
  void TrackHover(platform::Point p);
  void ClickLearning();
  void ClickPin(platform::Point p);

  PinViewerOwner* owner_ = nullptr;
  QImage centreMarker_;
  QImage pinMarkers_;
  QImage picture_;
  BoardPixelMap pixels_;
  uint16_t hovered_ = 0;
  uint16_t selected_ = 0;
  platform::Point offset_;
  platform::Point origin_;
  SchemaTextBlockStyle labelStyle_;
  TextBlockDrawer drawer_;
  PadLearning pad_;
  // The labels of the last paint, in drawing order.
  std::vector<LabelBox> labels_;
};
