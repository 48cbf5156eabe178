// A page that shows a board's pins as zones on a picture: a double click toggles an
// I/O pin's two states on their zones or opens an edit of its name in place. No
// sheet adds it yet and nothing fills its zones, so it shows nothing of its own.
#pragma once

#include <QImage>
#include <QPointer>

#include "commons/xml/PinHotSpotList.h"
#include "qzstudio/dialogs/dpagedconfiguration/PinHotSpotRules.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"
#include "qzstudio/schemaeditor/renderer/TextBlockDrawer.h"

namespace ide {
class kQC_EditEx;
}

class PinConfigurationPage : public kQC_PropertyPage {
 public:
  explicit PinConfigurationPage(PinHotSpotRows& rows = GetPinHotSpotRows(), QWidget* parent = nullptr);

  PinHotSpotList& Zones() { return zones_; }
  // The label font and style, and the generated square picture.
  void Setup();
  // Draws the square picture at (0, 0).
  void DrawSquare(QPainter& painter) const;
  const QImage& Square() const { return square_; }
  ide::kQC_EditEx* NameEdit() const { return nameEdit_; }
  const PinHotSpot* LastZone() const { return lastZone_; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OpenNameEdit(const PinHotSpot& zone);

  PinHotSpotRows& rows_;
  PinHotSpotList zones_;
  QPointer<ide::kQC_EditEx> nameEdit_;
  const PinHotSpot* lastZone_ = nullptr;
  TextBlockDrawer drawer_;
  SchemaTextBlockStyle labelStyle_;
  QImage square_;
};
