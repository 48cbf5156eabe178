/*
 * Paints a board picture with pin markers, frames and labels, and turns mouse moves and clicks
 * into hovering, selecting or pad finding. It holds no pins of its own: the owner supplies them,
 * decides the mode and carries out the moves. Painting sets the picture's origin and the label
 * boxes, and the mouse handlers use both to turn a viewport position into a pin, so hits refer to
 * the last paint. In learning mode the pixels under the mouse are scanned for a pad, whose centre
 * goes to the owner.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationViewer.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/Format.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/dialogs/dpagedconfiguration/PinViewerLayout.h"
#include "qzstudio/splashscreen/BitmapResources.h"

// The level given here keeps the debug lines silent until the category is switched on by a logging
// rule.
Q_LOGGING_CATEGORY(lcPadScan, "qz.pinviewer.pads", QtWarningMsg)

namespace {

const TextBlockFont kPinLabelFont{"Arial", 0, 12};
// The markers lie side by side in one strip, so image 3 is cut out from x = 30.
constexpr int kMarkerSide = 10;
constexpr platform::Color kSelectedFrame = 0x00FFFF40;
constexpr platform::Color kHoveredFrame = 0x00FFFFFF;

// The image with its magenta pixels see-through.
QImage MagentaTransparent(const QImage& image) {
  // The format must have an alpha channel, or the value 0 written below would be black instead of
  // see-through.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      if (out.pixel(x, y) == kMagenta) out.setPixel(x, y, 0);
    }
  }
  return out;
}

// The picture's pixels as 0x00BBGGRR, row after row from the top.
std::vector<uint32_t> PixelsOf(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<uint32_t> pixels;
  // Pixel (x, y) lands at y * width + x: in a picture 100 wide, (5, 2) is entry 205.
  pixels.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = rgb.pixel(x, y);
      pixels.push_back(platform::MakeColor(qRed(c), qGreen(c), qBlue(c)));
    }
  }
  return pixels;
}

// The rectangle a text block of that measured size covers drawn at the anchor, placed
// as the drawer places it.
QRect PlacedBlock(platform::Point anchor, platform::Size size, const SchemaTextBlockStyle& style) {
  // Asking the drawer for the place keeps the clickable box on the label as drawn, whatever side
  // of the anchor the style puts it.
  platform::Rect block;
  platform::Rect line;
  TextBlockDrawer::PlaceLine(&block, &line, anchor, size, 0, size.cy, style);
  return {block.left, block.top, size.cx, size.cy};
}

}  // namespace

GraphicalPinConfigurationViewer::GraphicalPinConfigurationViewer(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::Box);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without tracking, Qt reports mouse moves just while a button is held, and neither hovering nor
  // pad finding would work.
  viewport()->setMouseTracking(true);
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    bar->setRange(0, 100);
    bar->setValue(50);
  }
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnScroll(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnScroll(Qt::Vertical, action); });
  centreMarker_ = MagentaTransparent(LoadBitmapResource(kBitmapCentreMarker));
  pinMarkers_ = MagentaTransparent(LoadBitmapResource(kBitmapPinMarkers));
  // Placement, fill and text colour are starting values that PaintPins changes from label to
  // label; the other fields stay as set here.
  labelStyle_.placement = 7;
  labelStyle_.textColor = 0x00FFFFFF;
  labelStyle_.fillColor = 0x00404040;
  labelStyle_.frame = 0;
  labelStyle_.frameColor = 0;
  labelStyle_.anchorMarker = 0;
  labelStyle_.horizontalAlign = 2;
  labelStyle_.verticalAlign = 2;
}

// Keeps the picture twice: pixels_ for the pad search and the sizes, picture_ for drawing. On 0
// the picture drawn so far is left in place.
int GraphicalPinConfigurationViewer::LoadPicture(uint16_t id) {
  const QImage picture = LoadBitmapResource(id);
  if (picture.isNull() || !pixels_.Load(picture.width(), picture.height(), PixelsOf(picture))) return 0;
  picture_ = picture.convertToFormat(QImage::Format_RGB32);
  SetBars();
  viewport()->update();
  return 1;
}

void GraphicalPinConfigurationViewer::SetBars() {
  // The bar's page is part of its range, so the last position is maximum - page + 1.
  const PictureScrollRange ranges[] = {PictureScrollRangeOf(pixels_.Width()), PictureScrollRangeOf(pixels_.Height())};
  QScrollBar* bars[] = {horizontalScrollBar(), verticalScrollBar()};
  for (int i = 0; i < 2; ++i) {
    const QSignalBlocker quiet(bars[i]);
    // With a maximum of 799 and a page of 100 the last position is 700.
    bars[i]->setRange(ranges[i].minimum, ranges[i].maximum - ranges[i].page + 1);
    bars[i]->setPageStep(ranges[i].page);
    bars[i]->setSingleStep(1);
  }
}

// Takes a point of the picture. Painting follows offset_; the bars are merely set to match, and Qt
// holds them inside their range, so they may differ from it. Their signals are blocked while they
// are set.
void GraphicalPinConfigurationViewer::CentreOn(int32_t x, int32_t y) {
  offset_ = CentredOffset({x, y}, {pixels_.Width(), pixels_.Height()});
  const QSignalBlocker quietX(horizontalScrollBar());
  const QSignalBlocker quietY(verticalScrollBar());
  horizontalScrollBar()->setValue(offset_.x);
  verticalScrollBar()->setValue(offset_.y);
  viewport()->update();
}

void GraphicalPinConfigurationViewer::SetSelectedPin(uint16_t id) {
  selected_ = id;
  viewport()->update();
}

void GraphicalPinConfigurationViewer::OnScroll(Qt::Orientation orientation, int action) {
  // The step goes from the bar's position and is kept whole, though the bar keeps
  // its own position inside its range.
  QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  int32_t& offset = orientation == Qt::Horizontal ? offset_.x : offset_.y;
  // Qt sends this signal before the bar's value changes, so value() is still the old position,
  // while sliderPosition() is already the new one. From 40, a single step down the range gives 41.
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: offset = bar->value() - 1; break;
    case QAbstractSlider::SliderSingleStepAdd: offset = bar->value() + 1; break;
    case QAbstractSlider::SliderPageStepSub: offset = bar->value() - bar->pageStep(); break;
    case QAbstractSlider::SliderPageStepAdd: offset = bar->value() + bar->pageStep(); break;
    case QAbstractSlider::SliderMove: offset = bar->sliderPosition(); break;
    default: break;
  }
  viewport()->update();
}

// Also refreshes origin_, which the markers, the labels and later mouse events depend on, so the
// picture must be placed before PaintPins runs.
QImage GraphicalPinConfigurationViewer::PaintImage() {
  const QSize client = viewport()->size();
  QImage image(client, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  if (!picture_.isNull()) {
    origin_ = PictureOrigin({client.width(), client.height()}, {picture_.width(), picture_.height()}, offset_);
    painter.drawImage(origin_.x, origin_.y, picture_);
  }
  PaintPins(painter);
  const platform::Point centre = CentreMarkerPlace({0, 0, client.width(), client.height()});
  painter.drawImage(centre.x, centre.y, centreMarker_);
  if (pad_.found) {
    const std::string line =
        platform::Format("X=%04d Y=%04d  d=%6.3f     ", pad_.centre.x, pad_.centre.y, pad_.distance);
    platform::QtDeviceContext dc(painter);
    const platform::Size size = dc.MeasureString(line);
    dc.DrawText(line, {0, 0, size.cx, size.cy}, platform::TextAlign::kLeft);
  }
  return image;
}

// Works in two passes, markers and frames first and labels second, so that no marker covers a
// label.
void GraphicalPinConfigurationViewer::PaintPins(QPainter& painter) {
  labels_.clear();
  if (owner_ == nullptr) return;
  PinPropertiesList& pins = owner_->GetPins();
  platform::QtDeviceContext dc(painter);
  for (int i = 0; i < pins.GetCount(); ++i) {
    const PinPropertiesItem* pin = pins.Get(i);
    if (pin == nullptr || pin->x == 0 || pin->y == 0) continue;
    const int image = PinMarkerImage(pin->kind, pin->direction);
    const platform::Point at = PinMarkerPlace(origin_, pin->x, pin->y);
    // A negative image means the pin has no marker; it can still get a frame.
    if (image >= 0) painter.drawImage(at.x, at.y, pinMarkers_, image * kMarkerSide, 0, kMarkerSide, kMarkerSide);
    // The hover frame is drawn second and so covers the selection frame when both are on the same
    // pin.
    for (const auto& [id, colour] : {std::pair{selected_, kSelectedFrame}, std::pair{hovered_, kHoveredFrame}}) {
      if (pin->id != id) continue;
      const platform::ScopedPen pen(dc, {platform::PenStyle::kSolid, 2, colour});
      const platform::ScopedBrush brush(dc, platform::Brush::Hollow());
      dc.RoundRect(PinFrame(origin_, pin->x, pin->y), 4, 4);
    }
  }
  for (int i = 0; i < pins.GetCount(); ++i) {
    const PinPropertiesItem* pin = pins.Get(i);
    PinLabelAnchor place;
    if (pin == nullptr || !PinLabelAnchorOf(pin->tableLetter, origin_, pin->x, pin->y, &place)) continue;
    PinLabelColours colours;
    if (PinLabelColoursOf(pin->kind, pin->direction, &colours)) {
      labelStyle_.fillColor = colours.back;
      labelStyle_.textColor = colours.text;
    }
    labelStyle_.placement = place.placement;
    platform::Size size;
    drawer_.DrawTextBlock(dc, TextBlockDrawer::kRoundFrame, place.anchor, pin->tagName.GetSafeString(), kPinLabelFont,
                          labelStyle_, &size);
    // Stored relative to the picture, as PinAt gets its point: with the origin at (30,20), a label
    // drawn at (130,70) is kept at (100,50).
    labels_.push_back({pin->id, PlacedBlock(place.anchor, size, labelStyle_).translated(-origin_.x, -origin_.y)});
  }
}

void GraphicalPinConfigurationViewer::paintEvent(QPaintEvent*) {
  const QImage image = PaintImage();
  QPainter painter(viewport());
  painter.drawImage(0, 0, image);
}

void GraphicalPinConfigurationViewer::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // From viewport to picture: with the origin at (-50,0), the mouse at (10,30) is over picture
  // point (60,30).
  const platform::Point p{at.x() - origin_.x, at.y() - origin_.y};
  if (owner_ == nullptr) return;
  if (!owner_->GetLearningMode()) return TrackHover(p);
  if (!pad_.MouseAt(pixels_, p)) return;
  if (pad_.found) {
    qCDebug(lcPadScan, "%d %d %d %d", pad_.ends.left, pad_.ends.top, pad_.ends.right, pad_.ends.bottom);
  }
  uint32_t colour = 0;
  // Just the success of reading the pixel matters here; the colour is not used.
  if (pixels_.Pixel(p.x, p.y, &colour)) owner_->SetLearnedPoint(pad_.centre.x, pad_.centre.y);
  viewport()->update();
}

// Markers win over labels. Labels are searched from the last drawn backwards, so the one on top is
// found where two overlap. The owner must be set, which the mouse handlers check first.
const PinPropertiesItem* GraphicalPinConfigurationViewer::PinAt(platform::Point p) {
  PinPropertiesList& pins = owner_->GetPins();
  if (PinPropertiesItem* marked = pins.TrackPinAtPoint(nullptr, p.x, p.y)) return marked;
  const auto label = std::find_if(labels_.rbegin(), labels_.rend(),
                                  [p](const LabelBox& drawn) { return drawn.box.contains(p.x, p.y); });
  return label != labels_.rend() ? pins.GetPinById(label->pin) : nullptr;
}

// Repaints when the hovered pin changes, not on each move: staying on pin 5 returns at once, and
// moving over empty board just clears the status text again.
void GraphicalPinConfigurationViewer::TrackHover(platform::Point p) {
  const uint16_t before = hovered_;
  const PinPropertiesItem* pin = PinAt(p);
  if (pin != nullptr) {
    if (pin->id == hovered_) return;
    owner_->SetStatusText(platform::Format("%s - %s", pin->pinName.GetSafeString(), pin->location.GetSafeString()));
    hovered_ = static_cast<uint16_t>(pin->id);
    viewport()->update();
    return;
  }
  hovered_ = 0;
  owner_->SetStatusText("");
  if (before != 0) viewport()->update();
}

void GraphicalPinConfigurationViewer::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || owner_ == nullptr || !owner_->IsEditable()) return;
  // The click's own position is not used in this mode; the pad found by the last mouse move
  // counts.
  if (owner_->GetLearningMode()) return ClickLearning();
  const QPoint at = event->position().toPoint();
  ClickPin({at.x() - origin_.x, at.y() - origin_.y});
}

void GraphicalPinConfigurationViewer::ClickLearning() {
  if (!pad_.found) {
    owner_->ShowPin(nullptr);
    selected_ = 0;
    viewport()->update();
    return;
  }
  // A pad with no pin gives null, which empties the editor but leaves the frame where it was.
  const PinPropertiesItem* pin = owner_->GetPins().PinAtPoint(pad_.centre.x, pad_.centre.y);
  owner_->ShowPin(pin);
  // The row is selected without taking the focus, and the frame moves after the row has been
  // found.
  if (pin == nullptr || !owner_->SelectPinRow(pin->id, false)) return;
  selected_ = static_cast<uint16_t>(pin->id);
  viewport()->update();
}

void GraphicalPinConfigurationViewer::ClickPin(platform::Point p) {
  // A click beside every marker and label chooses none: the pin being edited is not left.
  const PinPropertiesItem* pin = PinAt(p);
  // The frame is not set here: MoveToPin does that through SetSelectedPin once the move is agreed,
  // so a cancelled one leaves it on the edited pin.
  if (pin != nullptr) owner_->MoveToPin(*pin);
}

// Ignored keys go on to the parent widget; the base class would take the arrow keys for scrolling.
void GraphicalPinConfigurationViewer::keyPressEvent(QKeyEvent* event) { event->ignore(); }
