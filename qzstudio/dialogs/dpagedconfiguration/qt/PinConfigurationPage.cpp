/*
 * Shows the tag names of I/O pins at their marker zones and lets a double click change a pin's
 * state or open its name for editing. Setup prepares the label style that painting copies, so it
 * has to run before the first paint. Painting and clicks both look a zone's pin up in the shared
 * rows, which the page only references and which must outlive it.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/PinConfigurationPage.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"

namespace {

const TextBlockFont kLabelFont{"Arial", 0, 12};
constexpr const char* kNameSample = "ABCDEFGH...";

}  // namespace

PinConfigurationPage::PinConfigurationPage(PinHotSpotRows& rows, QWidget* parent)
    : kQC_PropertyPage(0, parent), rows_(rows) {}

void PinConfigurationPage::Setup() {
  labelStyle_ = SchemaTextBlockStyle();
  labelStyle_.placement = 7;
  labelStyle_.textColor = 0;
  labelStyle_.fillColor = 0;
  labelStyle_.horizontalAlign = 2;
  labelStyle_.verticalAlign = 2;
  // Each pixel holds red in its low byte, then green, then blue, the reverse of Qt's order:
  // 0x102030 becomes red 0x30, green 0x20, blue 0x10.
  const std::vector<uint32_t> pixels = HotSpotSquareImage();
  square_ = QImage(kHotSpotSquareSide, kHotSpotSquareSide, QImage::Format_RGB32);
  for (int y = 0; y < kHotSpotSquareSide; ++y) {
    for (int x = 0; x < kHotSpotSquareSide; ++x) {
      const uint32_t c = pixels[static_cast<std::size_t>(y) * kHotSpotSquareSide + x];
      square_.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  }
}

void PinConfigurationPage::DrawSquare(QPainter& painter) const {
  if (!square_.isNull()) painter.drawImage(0, 0, square_);
}

void PinConfigurationPage::paintEvent(QPaintEvent*) {
  // The zones' pictures are none yet: only the labels of the I/O pins show.
  QPainter painter(this);
  platform::QtDeviceContext dc(painter);
  for (int i = 0; i < zones_.GetCount(); ++i) {
    const PinHotSpot* zone = zones_.Get(i);
    const PinHotSpotRow* row = zone != nullptr ? PinHotSpotRowOf(rows_, zone->pin) : nullptr;
    if (row == nullptr || zone->kind != kZoneMarker || row->kind != kPinKindIo) continue;
    const PinLabelPlace place = PinLabelPlaceOf(*row, zone->rect);
    // The style is copied for each zone because the placement depends on where that zone lies;
    // labelStyle_ stays as Setup left it.
    SchemaTextBlockStyle style = labelStyle_;
    style.placement = place.placement;
    drawer_.DrawTextBlock(dc, TextBlockDrawer::kTransparent, place.anchor, row->tagName.GetSafeString(), kLabelFont,
                          style);
  }
}

void PinConfigurationPage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return kQC_PropertyPage::mouseDoubleClickEvent(event);
  // An open edit goes away on every left double click, even one that hits no zone. The QPointer
  // turns null with it, so a second delete does nothing.
  delete nameEdit_;
  const QPoint at = event->position().toPoint();
  const HotSpotClick click = DoubleClickZones(zones_, rows_, {at.x(), at.y()});
  if (click.zone == nullptr) return;
  lastZone_ = click.zone;
  if (click.action == HotSpotClick::Action::kRedraw) update();
  if (click.action == HotSpotClick::Action::kEditName) OpenNameEdit(*click.zone);
}

void PinConfigurationPage::OpenNameEdit(const PinHotSpot& zone) {
  // Measuring text needs a painter, and Qt allows none on a widget outside its paint event, so a
  // one-pixel image stands in. The fixed sample makes the measured size the same for every pin,
  // whatever its name.
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  platform::QtDeviceContext dc(painter);
  platform::Size measured;
  drawer_.GetTextBlockSize(&measured, dc, kNameSample, kLabelFont);
  const platform::Rect r = NameEditRect(zone.rect, measured);
  nameEdit_ = new ide::kQC_EditEx(this, 1);
  nameEdit_->SetNotifyEnter(1);
  nameEdit_->SetNotifyKillFocus(1);
  nameEdit_->SetIdentifierMode(1);
  nameEdit_->setMaxLength(32);
  QFont font("Arial");
  font.setPixelSize(kLabelFont.height);
  nameEdit_->setFont(font);
  nameEdit_->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (const PinHotSpotRow* row = PinHotSpotRowOf(rows_, zone.pin))
    nameEdit_->setText(platform::ToQString(row->tagName.GetSafeString()));
  nameEdit_->show();
  nameEdit_->setFocus();
}
