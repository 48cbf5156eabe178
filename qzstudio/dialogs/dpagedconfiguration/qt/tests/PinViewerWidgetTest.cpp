// The board pin viewer on screen (offscreen): the controller board's picture with its
// pads, the markers, frames and labels over it, hovering and clicking pins, and the
// pad search of the learning mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>
#include <string>
#include <vector>

#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationViewer.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr QRgb kPad = 0xFFDD137B;

// The page side the viewer talks to, recording what it was told.
class FakePage : public PinViewerOwner {
 public:
  PinPropertiesList& GetPins() override { return pins; }
  int IsEditable() const override { return 1; }
  int GetLearningMode() const override { return learning; }
  void SetLearnedPoint(int32_t x, int32_t y) override { learned = {x, y}; }
  void ShowPin(const PinPropertiesItem* pin) override { shown = pin != nullptr ? pin->id : 0; }
  bool SelectPinRow(int32_t id, bool) override { return id != 0; }
  bool MoveToPin(const PinPropertiesItem& pin) override {
    movedTo.push_back(pin.id);
    return true;
  }
  void SetStatusText(const std::string& text) override { status = text; }

  PinPropertiesList pins;
  int learning = 0;
  platform::Point learned{-1, -1};
  int32_t shown = -1;
  std::vector<int32_t> movedTo;
  std::string status;
};

class PinViewerWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewer.SetOwner(&page);
    viewer.resize(400, 360);
    viewer.show();
    ASSERT_EQ(viewer.LoadPicture(kBitmapPinBoard), 1);
  }

  // Adds an I/O pin at x, y with its label side.
  PinPropertiesItem& AddPin(int32_t id, uint16_t x, uint16_t y, uint8_t direction, char side, const char* tag) {
    const uint16_t serial = page.pins.AddPin("PIN", id, "P1-1", side);
    page.pins.AddFunction(serial, PINKIND_IO, 0, 0, 0, "io");
    PinPropertiesItem& pin = *page.pins.FindPinBySerial(serial);
    pin.x = x, pin.y = y, pin.direction = direction, pin.tagName = tag, pin.hitTest = 1;
    return pin;
  }

  QImage Grab() { return viewer.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QPoint WindowPoint(int32_t x, int32_t y) { return {viewer.Origin().x + x, viewer.Origin().y + y}; }
  void Move(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, viewer.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewer.viewport(), &move);
  }
  void Click(QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewer.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewer.viewport(), &press);
  }

  FakePage page;
  GraphicalPinConfigurationViewer viewer{nullptr};
};

TEST(PinBoardPicture, EveryBuiltInPinHasOnePadOfExactlyThePadColour) {
  const QImage board = LoadBitmapResource(kBitmapPinBoard).convertToFormat(QImage::Format_RGB32);
  int pins = 0;
  for (const PinCoordinate* pin = BuiltInPinCoordinates(); pin->id != 0; ++pin, ++pins) {
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const bool inside = std::abs(dx) <= 3 && std::abs(dy) <= 3;
        EXPECT_EQ(board.pixel(pin->x + dx, pin->y + dy) == kPad, inside) << pin->id << " " << dx << "," << dy;
      }
    }
  }
  // No other pixel comes near the pad colour.
  int near = 0;
  for (int y = 0; y < board.height(); ++y) {
    for (int x = 0; x < board.width(); ++x) {
      const QRgb c = board.pixel(x, y);
      near += ColourDistance(platform::MakeColor(qRed(c), qGreen(c), qBlue(c)), kPadColour) < 10.0;
    }
  }
  EXPECT_EQ(near, pins * 49);
  EXPECT_EQ(pins, 60);
}

TEST(PinBoardPicture, MarkerStripHasTheUsedImages) {
  const QImage markers = LoadBitmapResource(kBitmapPinMarkers);
  ASSERT_EQ(markers.size(), QSize(100, 10));
  for (int image : {0, 1, 2, 4, 5, 6, 9}) {
    EXPECT_EQ(markers.pixel(image * 10, 0), kMagenta) << image;
    EXPECT_NE(markers.pixel(image * 10 + 2, 3), kMagenta) << image;
  }
  EXPECT_NE(markers.pixel(2, 3), markers.pixel(12, 3));  // input and output differ
}

TEST_F(PinViewerWidgetTest, LearningFindsEveryPadCentreOfTheBoard) {
  page.learning = 1;
  for (const PinCoordinate* pin = BuiltInPinCoordinates(); pin->id != 0; ++pin) {
    viewer.CentreOn(pin->x, pin->y);
    Grab();  // paints, placing the picture
    for (const QPoint corner : {QPoint(-3, -3), QPoint(3, 3), QPoint(3, -2)}) {
      Move(WindowPoint(pin->x, pin->y) + corner);
      EXPECT_EQ(page.learned, (platform::Point{pin->x, pin->y})) << pin->id;
      EXPECT_TRUE(viewer.Pad().found);
    }
  }
}

TEST_F(PinViewerWidgetTest, PadLineIsPaintedWhileAPadIsFoundAndOffTheBoardItGoes) {
  page.learning = 1;
  viewer.CentreOn(18, 28);
  const QImage before = Grab();
  const QRect lineArea(0, 0, 120, 12);
  Move(WindowPoint(18, 28));
  EXPECT_NE(Grab().copy(lineArea), before.copy(lineArea));
  // Off the pad, on the board: the last pad stays.
  Move(WindowPoint(60, 60));
  EXPECT_TRUE(viewer.Pad().found);
  Move(WindowPoint(-20, -20));
  EXPECT_FALSE(viewer.Pad().found);
  EXPECT_EQ(Grab().copy(lineArea), before.copy(lineArea));
}

TEST_F(PinViewerWidgetTest, MarkersFramesAndLabels) {
  AddPin(7, 100, 60, PINDIR_OUTPUT, 'L', "MOTOR");
  AddPin(8, 0, 0, PINDIR_INPUT, 'R', "LAMP");
  AddPin(9, 140, 200, PINDIR_INPUT, 0, "SWITCH");
  viewer.SetSelectedPin(7);
  QImage image = Grab();
  const QImage markers = LoadBitmapResource(kBitmapPinMarkers);
  // The output marker's top-left 5 pixels up and left of the pin.
  const QPoint marker = WindowPoint(100 - 5, 60 - 5);
  EXPECT_EQ(image.pixel(marker + QPoint(4, 4)), markers.pixel(14, 4));
  EXPECT_EQ(image.pixel(marker + QPoint(2, 3)), markers.pixel(12, 3));
  // The selected frame 8 pixels round the pin.
  const QRgb selected = qRgb(0x40, 0xFF, 0xFF);
  EXPECT_TRUE(image.pixel(WindowPoint(100 - 8, 60)) == selected || image.pixel(WindowPoint(100 - 7, 60)) == selected);
  // The output label (cyan) ends 10 pixels left of the pin: its text's background,
  // centred in the label's block, within a few pixels of the block's end.
  // The bounds of the pixels of a label's background colour inside an area.
  const auto bounds = [&image](const QRect& area, QRgb back) {
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (image.pixel(x, y) == back) found |= QRect(x, y, 1, 1);
      }
    }
    return found;
  };
  const QRect motor = bounds(QRect(WindowPoint(0, 50), WindowPoint(100 - 6, 70)), qRgb(0x00, 0xFF, 0xFF));
  EXPECT_NEAR(motor.right(), WindowPoint(100 - 10, 0).x() - 1, 3);
  EXPECT_GT(motor.width(), 30);
  // The pin at (0, 0): its input label (teal) begins 10 right of the picture's
  // corner, and it has no marker.
  const QRect lamp = bounds(QRect(WindowPoint(-20, -10), WindowPoint(100, 10)), qRgb(0x00, 0x80, 0x80));
  EXPECT_NEAR(lamp.left(), WindowPoint(10, 0).x(), 3);
  EXPECT_GT(lamp.width(), 20);
  EXPECT_NE(image.pixel(WindowPoint(-1, -1)), markers.pixel(4, 4));
  // Hovering pin 9 frames it in white and names it.
  Move(WindowPoint(142, 203));
  EXPECT_EQ(viewer.HoveredPin(), 9);
  EXPECT_EQ(page.status, "PIN - P1-1");
  image = Grab();
  EXPECT_TRUE(image.pixel(WindowPoint(140 - 8, 200)) == qRgb(255, 255, 255) ||
              image.pixel(WindowPoint(140 - 7, 200)) == qRgb(255, 255, 255));
  Move(WindowPoint(146, 200));  // just outside its box
  EXPECT_EQ(viewer.HoveredPin(), 0);
  EXPECT_EQ(page.status, "");
}

TEST_F(PinViewerWidgetTest, TheMouseFindsAPinOnItsMarkerOrItsLabelAndNoneBeside) {
  // MOTOR's label ends 10 left of its pin, PUMP's long one runs left from 190 over
  // MOTOR's marker and the end of MOTOR's label, drawn after them.
  AddPin(7, 100, 60, PINDIR_OUTPUT, 'L', "MOTOR");
  AddPin(8, 200, 66, PINDIR_INPUT, 'L', "PUMP ON THE LEFT SIDE");
  const struct {
    const char* spot;
    platform::Point at;
    int32_t pin;  // 0: none
  } spots[] = {
      {"MOTOR's marker", {101, 61}, 7},
      {"MOTOR's marker under PUMP's label", {101, 64}, 7},
      {"MOTOR's label", {62, 57}, 7},
      {"MOTOR's label under PUMP's", {86, 63}, 8},
      {"PUMP's label", {150, 66}, 8},
      {"PUMP's marker", {199, 66}, 8},
      {"between MOTOR's label and marker", {92, 58}, 0},
      {"just outside PUMP's box", {206, 66}, 0},
      {"far from both", {30, 200}, 0},
  };
  Grab();
  for (const auto& spot : spots) {
    SCOPED_TRACE(spot.spot);
    Move(WindowPoint(spot.at.x, spot.at.y));
    EXPECT_EQ(viewer.HoveredPin(), spot.pin);
    EXPECT_EQ(page.status, spot.pin != 0 ? "PIN - P1-1" : "");
    page.movedTo.clear();
    Click(WindowPoint(spot.at.x, spot.at.y));
    EXPECT_EQ(page.movedTo, spot.pin != 0 ? std::vector<int32_t>{spot.pin} : std::vector<int32_t>{});
  }
  EXPECT_EQ(page.shown, -1);
  // The hovered pin is framed in white round its marker, found on its label too.
  Move(WindowPoint(62, 57));
  const QImage image = Grab();
  EXPECT_TRUE(image.pixel(WindowPoint(100, 60 - 8)) == qRgb(255, 255, 255) ||
              image.pixel(WindowPoint(100, 60 - 7)) == qRgb(255, 255, 255));
}

TEST_F(PinViewerWidgetTest, LearningClickSelectsThePlacedPinOnThePad) {
  AddPin(2, 18, 28, PINDIR_INPUT, 0, "IN");
  page.learning = 1;
  viewer.CentreOn(18, 28);
  Grab();
  Move(WindowPoint(20, 30));
  Click(WindowPoint(20, 30));
  EXPECT_EQ(page.shown, 2);
  EXPECT_EQ(viewer.SelectedPin(), 2);
  Move(WindowPoint(-30, -30));
  Click(WindowPoint(-30, -30));
  EXPECT_EQ(page.shown, 0);
  EXPECT_EQ(viewer.SelectedPin(), 0);
}

TEST_F(PinViewerWidgetTest, ScrollRangesCentringAndSteps) {
  // Board 250 x 300: -125 .. 125 + 75 with page 75, -150 .. 150 + 90 with page 90.
  QScrollBar& bar = *viewer.horizontalScrollBar();
  EXPECT_EQ(bar.minimum(), -125);
  EXPECT_EQ(bar.maximum() + bar.pageStep() - 1, 125 + 75);
  EXPECT_EQ(bar.pageStep(), 75);
  EXPECT_EQ(viewer.verticalScrollBar()->pageStep(), 90);
  // Centred on picture point (0, 0): that point lies in the middle of the window.
  viewer.CentreOn(0, 0);
  EXPECT_EQ(viewer.Offset(), (platform::Point{-125, -150}));
  Grab();
  const QSize client = viewer.viewport()->size();
  EXPECT_EQ(viewer.Origin(), (platform::Point{(client.width() - 8) / 2 + 4, (client.height() - 8) / 2 + 4}));
  // A page step beyond the bar's range moves the picture beyond it; the next step
  // starts again from the bar's position.
  bar.triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(viewer.Offset().x, -200);
  EXPECT_EQ(bar.value(), -125);
  bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(viewer.Offset().x, -124);
}

}  // namespace
