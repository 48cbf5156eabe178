#include "qzstudio/splashscreen/BitmapResources.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <iterator>

#include "commons/xml/pinproperties.h"
#include "qzstudio/core/UiTexts.h"

namespace {

QFont TitleFont(int pixels, bool bold) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The picture both splashes share: a gradient panel with the program's name.
void PaintSplashPanel(QPainter& painter, const QRect& panel, const char* subtitle) {
  QLinearGradient gradient(panel.topLeft(), panel.bottomRight());
  gradient.setColorAt(0, QColor(0, 32, 96));
  gradient.setColorAt(1, QColor(0, 96, 160));
  painter.fillRect(panel, gradient);
  painter.setPen(QColor(255, 255, 255));
  painter.setFont(TitleFont(40, true));
  painter.drawText(panel.adjusted(24, 40, -24, 0), Qt::AlignLeft | Qt::AlignTop, kProductName);
  painter.setFont(TitleFont(14, false));
  painter.drawText(panel.adjusted(24, 100, -24, 0), Qt::AlignLeft | Qt::AlignTop, subtitle);
  painter.drawText(panel.adjusted(24, 0, -24, -16), Qt::AlignLeft | Qt::AlignBottom, "Veltrona Research");
}

QImage Splash() {
  QImage image(440, 260, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  PaintSplashPanel(painter, QRect(10, 10, 420, 240), "Programming environment for Cortex-M3 PLCs");
  return image;
}

QImage FrameSplash() {
  QImage image(420, 240, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintSplashPanel(painter, image.rect(), "Starting ...");
  return image;
}

// The about box's picture: the gradient panel, upright, with the program's initials.
QImage AboutPicture() {
  QImage image(120, 180, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, image.height());
  gradient.setColorAt(0, QColor(0, 32, 96));
  gradient.setColorAt(1, QColor(0, 96, 160));
  painter.fillRect(image.rect(), gradient);
  painter.setPen(QColor(255, 255, 255));
  painter.setFont(TitleFont(44, true));
  painter.drawText(image.rect().adjusted(0, 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "qz");
  painter.setFont(TitleFont(11, false));
  painter.drawText(image.rect().adjusted(0, 0, 0, -16), Qt::AlignHCenter | Qt::AlignBottom, "Cortex-M3");
  return image;
}

// A diamond on magenta: the background shows around it.
QImage BackgroundTile() {
  QImage image(96, 96, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(24, 40, 88));
  const QPoint diamond[] = {{48, 28}, {68, 48}, {48, 68}, {28, 48}};
  painter.drawPolygon(diamond, 4);
  return image;
}

// Four 16 x 16 kind icons on white: a plain dot, a warning, a message, a find hit.
QImage OutputIcons() {
  QImage image(64, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  const QColor colours[] = {QColor(200, 0, 0), QColor(230, 160, 0), QColor(0, 100, 200), QColor(0, 140, 60)};
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(colours[i]);
    painter.drawEllipse(QRect(16 * i + 3, 3, 10, 10));
  }
  return image;
}

// A strip of square images side by side on a background, each drawn by `draw` with
// its index into a painter whose origin is the image's corner.
template <class Draw>
QImage Strip(int count, int side, QRgb background, Draw draw) {
  QImage image(count * side, side, QImage::Format_RGB32);
  image.fill(background);
  QPainter painter(&image);
  for (int i = 0; i < count; ++i) {
    painter.save();
    painter.translate(i * side, 0);
    draw(painter, i);
    painter.restore();
  }
  return image;
}

// An LED off (dark green) and on (bright green with a highlight).
QImage LedStrip() {
  return Strip(2, 15, kFaceGrey, [](QPainter& painter, int on) {
    painter.setPen(QColor(0, 48, 0));
    painter.setBrush(on ? QColor(0, 230, 0) : QColor(0, 90, 0));
    painter.drawEllipse(QRect(1, 1, 12, 12));
    if (!on) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 255, 200));
    painter.drawEllipse(QRect(4, 4, 3, 3));
  });
}

// The LEDs a debug diagram draws under its input and output blocks: image 0 empty,
// then two sets of off (pale, a dark green rim), on (bright green) and no value
// (light grey), light enough that a symbol's lines and letter read on them: large
// ones (1 to 3) between a contact's plates or a coil's arcs, small ones (4 to 6)
// beside the block.
QImage DebugLeds() {
  return Strip(7, 32, kMagenta, [](QPainter& painter, int index) {
    if (index == 0) return;
    static constexpr QRgb kFills[] = {qRgb(232, 240, 232), qRgb(40, 230, 40), qRgb(205, 205, 205)};
    static constexpr QRgb kRims[] = {qRgb(0, 110, 0), qRgb(0, 110, 0), qRgb(130, 130, 130)};
    const int diameter = index <= 3 ? 18 : 12;
    const int corner = (32 - diameter) / 2;
    painter.setPen(QColor(kRims[(index - 1) % 3]));
    painter.setBrush(QColor(kFills[(index - 1) % 3]));
    painter.drawEllipse(QRect(corner, corner, diameter - 1, diameter - 1));
  });
}

// An eye: green while watches are enabled (image 0), grey while not (image 1).
QImage WatchEnableImages() {
  return Strip(2, 16, kMagenta, [](QPainter& painter, int disabled) {
    painter.setPen(QColor(32, 32, 32));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRect(1, 4, 13, 8));
    painter.setBrush(disabled ? QColor(150, 150, 150) : QColor(0, 160, 0));
    painter.drawEllipse(QRect(5, 5, 6, 6));
  });
}

// A check box clear (image 0) and ticked (image 1).
QImage CheckBoxes() {
  return Strip(2, 12, qRgb(255, 255, 255), [](QPainter& painter, int ticked) {
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, 11, 11));
    if (!ticked) return;
    painter.setPen(QPen(QColor(0, 0, 0), 2));
    const QPoint tick[] = {{3, 6}, {5, 8}, {9, 3}};
    painter.drawPolyline(tick, 3);
  });
}

// The block kinds in the type selector's cells: coils (with a letter: reset, set,
// positive and negative edge, negated), contacts (positive and negative edge,
// normal, normally closed) and the electrical style (lamp, relay, switch).
enum class BlockGlyph { kNone, kCoil, kContact, kClosedContact, kLamp, kRelay, kSwitch, kClosedSwitch };

struct BlockCell {
  BlockGlyph glyph;
  const char* letter;
};

void DrawBlockGlyph(QPainter& painter, const BlockCell& cell) {
  // Leads from the cell's edges to the symbol, which sits in the middle 16 pixels.
  painter.drawLine(3, 12, 12, 12);
  painter.drawLine(28, 12, 37, 12);
  switch (cell.glyph) {
    case BlockGlyph::kNone: return;
    case BlockGlyph::kCoil:
      painter.drawArc(QRect(12, 4, 8, 16), 90 * 16, 180 * 16);
      painter.drawArc(QRect(20, 4, 8, 16), -90 * 16, 180 * 16);
      break;
    case BlockGlyph::kClosedContact: painter.drawLine(14, 19, 26, 5); [[fallthrough]];
    case BlockGlyph::kContact:
      painter.drawLine(13, 4, 13, 20);
      painter.drawLine(27, 4, 27, 20);
      break;
    case BlockGlyph::kLamp:
      painter.drawEllipse(QRect(12, 4, 16, 16));
      painter.drawLine(15, 7, 25, 17);
      painter.drawLine(25, 7, 15, 17);
      return;
    case BlockGlyph::kRelay: painter.drawRect(QRect(12, 5, 16, 14)); return;
    case BlockGlyph::kClosedSwitch: painter.drawLine(26, 12, 26, 18); [[fallthrough]];
    case BlockGlyph::kSwitch: painter.drawLine(12, 12, 27, 5); return;
  }
  if (cell.letter[0] != '\0') painter.drawText(QRect(12, 4, 16, 16), Qt::AlignCenter, cell.letter);
}

QImage BlockKinds() {
  static constexpr BlockCell kCells[5][4] = {
      {{BlockGlyph::kCoil, "R"}, {BlockGlyph::kCoil, "S"}, {BlockGlyph::kCoil, "P"}, {BlockGlyph::kCoil, "N"}},
      {{BlockGlyph::kCoil, ""}, {BlockGlyph::kCoil, "/"}, {BlockGlyph::kLamp, ""}, {BlockGlyph::kRelay, ""}},
      {{BlockGlyph::kNone, ""}, {BlockGlyph::kNone, ""}, {BlockGlyph::kNone, ""}, {BlockGlyph::kNone, ""}},
      {{BlockGlyph::kContact, "P"},
       {BlockGlyph::kContact, "N"},
       {BlockGlyph::kContact, ""},
       {BlockGlyph::kClosedContact, ""}},
      {{BlockGlyph::kSwitch, ""}, {BlockGlyph::kClosedSwitch, ""}, {BlockGlyph::kNone, ""}, {BlockGlyph::kNone, ""}},
  };
  QImage image(164, 124, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setPen(QColor(0, 0, 0));
  painter.setFont(TitleFont(10, true));
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (kCells[row][column].glyph == BlockGlyph::kNone) continue;
      painter.save();
      painter.translate(2 + 40 * column, 2 + 24 * row);
      DrawBlockGlyph(painter, kCells[row][column]);
      painter.restore();
    }
  }
  return image;
}

// A small red ring with a dot on magenta: the middle of the sheet view.
QImage CentreMarker() {
  QImage image(11, 11, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setPen(QColor(200, 0, 0));
  painter.drawEllipse(QRect(1, 1, 8, 8));
  painter.drawPoint(5, 5);
  return image;
}

enum class CursorGlyph { kArrow, kCross, kMagnifier };
enum class CursorBadge {
  kNone,
  kPlus,
  kMinus,
  kFrame,
  kBox,
  kLine,
  kLetter,
  kPicture,
  kSquare,
  kBlock,
  kMove,
  kGrip,
  kNo
};

struct CursorShape {
  uint16_t id;
  CursorGlyph glyph;
  CursorBadge badge;
  QPoint hotSpot;
};

constexpr CursorShape kCursors[] = {
    {kCursorZoomIn, CursorGlyph::kMagnifier, CursorBadge::kPlus, {10, 10}},
    {kCursorZoomOut, CursorGlyph::kMagnifier, CursorBadge::kMinus, {10, 10}},
    {kCursorZoomWindow, CursorGlyph::kMagnifier, CursorBadge::kFrame, {10, 10}},
    {kCursorSelectArea, CursorGlyph::kCross, CursorBadge::kFrame, {15, 15}},
    {kCursorPointer, CursorGlyph::kArrow, CursorBadge::kNone, {1, 1}},
    {kCursorPlaceComponent, CursorGlyph::kCross, CursorBadge::kBox, {15, 15}},
    {kCursorPlaceWire, CursorGlyph::kCross, CursorBadge::kLine, {15, 15}},
    {kCursorPlaceText, CursorGlyph::kCross, CursorBadge::kLetter, {15, 15}},
    {kCursorPlaceBitmap, CursorGlyph::kCross, CursorBadge::kPicture, {15, 15}},
    {kCursorBookmark, CursorGlyph::kCross, CursorBadge::kSquare, {15, 15}},
    {kCursorPasteBlock, CursorGlyph::kArrow, CursorBadge::kBlock, {1, 1}},
    {kCursorOverSelection, CursorGlyph::kArrow, CursorBadge::kMove, {1, 1}},
    {kCursorOverWire, CursorGlyph::kArrow, CursorBadge::kGrip, {1, 1}},
    {kCursorOverlap, CursorGlyph::kArrow, CursorBadge::kNo, {1, 1}},
};

const CursorShape* FindCursor(uint16_t id) {
  for (const CursorShape& shape : kCursors) {
    if (shape.id == id) return &shape;
  }
  return nullptr;
}

void DrawGlyph(QPainter& painter, CursorGlyph glyph) {
  switch (glyph) {
    case CursorGlyph::kArrow: {
      const QPoint arrow[] = {{1, 1}, {1, 18}, {5, 14}, {8, 21}, {11, 20}, {8, 13}, {13, 13}};
      painter.setBrush(Qt::white);
      painter.drawPolygon(arrow, static_cast<int>(std::size(arrow)));
      return;
    }
    case CursorGlyph::kCross:
      painter.drawLine(15, 4, 15, 26);
      painter.drawLine(4, 15, 26, 15);
      return;
    case CursorGlyph::kMagnifier:
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRect(3, 3, 14, 14));
      painter.drawLine(15, 15, 23, 23);
      painter.drawLine(16, 15, 24, 23);
      return;
  }
}

// The badge in the lower right quarter (inside the lens for the magnifier's).
void DrawBadge(QPainter& painter, CursorBadge badge) {
  painter.setBrush(Qt::NoBrush);
  switch (badge) {
    case CursorBadge::kNone: return;
    case CursorBadge::kPlus: painter.drawLine(10, 7, 10, 13); [[fallthrough]];
    case CursorBadge::kMinus: painter.drawLine(7, 10, 13, 10); return;
    case CursorBadge::kFrame: painter.drawRect(QRect(7, 7, 6, 6)); return;
    case CursorBadge::kBox: painter.drawRect(QRect(19, 19, 10, 8)); return;
    case CursorBadge::kLine: painter.drawLine(19, 27, 29, 19); return;
    case CursorBadge::kLetter:
      painter.drawLine(19, 28, 23, 18);
      painter.drawLine(23, 18, 27, 28);
      painter.drawLine(21, 24, 25, 24);
      return;
    case CursorBadge::kPicture:
      painter.drawRect(QRect(18, 19, 11, 9));
      painter.drawLine(19, 27, 23, 23);
      painter.drawLine(23, 23, 28, 27);
      return;
    case CursorBadge::kSquare: painter.fillRect(QRect(20, 20, 7, 7), Qt::black); return;
    case CursorBadge::kBlock: {
      QPen dotted = painter.pen();
      dotted.setStyle(Qt::DotLine);
      painter.setPen(dotted);
      painter.drawRect(QRect(16, 16, 13, 11));
      return;
    }
    case CursorBadge::kMove:
      painter.drawLine(23, 16, 23, 30);
      painter.drawLine(16, 23, 30, 23);
      return;
    case CursorBadge::kGrip: painter.drawRect(QRect(20, 20, 6, 6)); return;
    case CursorBadge::kNo:
      painter.drawEllipse(QRect(17, 17, 12, 12));
      painter.drawLine(19, 27, 27, 19);
      return;
  }
}

QImage CursorImage(const CursorShape& shape) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  DrawGlyph(painter, shape.glyph);
  DrawBadge(painter, shape.badge);
  return image;
}

}  // namespace

QCursor LoadCursorResource(uint16_t id) {
  const CursorShape* shape = FindCursor(id);
  if (shape == nullptr) return QCursor(Qt::ArrowCursor);
  const QImage image = CursorImage(*shape);
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(TransparentColourMask(image, kMagenta));
  return QCursor(pixmap, shape->hotSpot.x(), shape->hotSpot.y());
}

namespace {

// A controller board seen from above: the green board with its mounting holes, the
// processor and a row of connector pads along each long edge; `relays` blue relay
// blocks over the lower half.
QImage Board(int width, int height, const char* name, int pads, int relays) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect board(4, 4, width - 8, height - 8);
  painter.setPen(QColor(0, 64, 0));
  painter.setBrush(QColor(20, 110, 40));
  painter.drawRect(board);
  painter.setBrush(QColor(255, 255, 255));
  for (const QPoint& corner : {board.topLeft() + QPoint(10, 10), board.topRight() + QPoint(-10, 10),
                               board.bottomLeft() + QPoint(10, -10), board.bottomRight() + QPoint(-10, -10)}) {
    painter.drawEllipse(corner, 4, 4);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(212, 175, 55));
  const int step = (board.width() - 48) / pads;
  for (int i = 0; i < pads; ++i) {
    const int x = board.left() + 24 + i * step;
    painter.drawRect(x, board.top() + 6, step - 4, 8);
    painter.drawRect(x, board.bottom() - 13, step - 4, 8);
  }
  const QRect chip(board.left() + 28, board.top() + 30, 56, 56);
  painter.setBrush(QColor(30, 30, 30));
  painter.drawRect(chip);
  painter.setBrush(QColor(40, 80, 200));
  for (int i = 0; i < relays; ++i) painter.drawRect(board.left() + 100 + i * 26, board.bottom() - 60, 20, 32);
  painter.setPen(QColor(255, 255, 255));
  painter.setFont(TitleFont(14, true));
  painter.drawText(QRect(chip.right() + 16, chip.top(), board.right() - chip.right() - 24, 24),
                   Qt::AlignLeft | Qt::AlignVCenter, name);
  return image;
}

// The controller board of the pin page: a blue board with two connector strips, the
// processor between them, and a pad in exactly the pad colour (red 221, green 19,
// blue 123) 7 x 7 pixels round every built-in pin place.
QImage PinBoard() {
  QImage image(250, 300, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(10, 30, 90));
  painter.setBrush(QColor(30, 60, 140));
  painter.drawRect(4, 8, 241, 286);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 40));
  painter.drawRect(10, 18, 16, 272);
  painter.drawRect(211, 18, 28, 272);
  painter.drawRect(80, 110, 70, 70);
  painter.setBrush(QColor(200, 200, 200));
  for (int y = 116; y < 176; y += 8) {
    painter.drawRect(74, y, 5, 3);
    painter.drawRect(151, y, 5, 3);
  }
  for (const PinCoordinate* pin = BuiltInPinCoordinates(); pin->id != 0; ++pin) {
    painter.fillRect(pin->x - 3, pin->y - 3, 7, 7, QColor(0xDD, 0x13, 0x7B));
  }
  return image;
}

// The pin markers by function: input, output, analogue input, (unused), fixed,
// PWM, analogue output, (unused), (unused), Ethernet; a ring with a dot on magenta.
QImage PinMarkers() {
  static constexpr QRgb kFill[10] = {
      qRgb(0, 128, 128), qRgb(0, 255, 255), qRgb(128, 128, 0), kMagenta, qRgb(128, 128, 128),
      qRgb(255, 128, 0), qRgb(0, 160, 0),   kMagenta,          kMagenta, qRgb(160, 0, 160)};
  QImage image(100, 10, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 10; ++i) {
    if (kFill[i] == kMagenta) continue;
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(QColor(kFill[i]));
    painter.drawEllipse(QRect(i * 10 + 1, 1, 7, 7));
    painter.fillRect(i * 10 + 4, 4, 2, 2, QColor(0, 0, 0));
  }
  return image;
}

// The timer tree: a stack of clocks (root), a clock (timer), a lamp off and lit
// (a channel's output).
QImage TimerTreeImages() {
  return Strip(4, 16, kMagenta, [](QPainter& painter, int image) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 0));
    if (image <= 1) {
      if (image == 0) {
        painter.setBrush(QColor(160, 160, 200));
        painter.drawEllipse(QRect(4, 0, 11, 11));
      }
      painter.setBrush(QColor(255, 255, 255));
      const QRect face = image == 0 ? QRect(0, 4, 11, 11) : QRect(1, 1, 13, 13);
      painter.drawEllipse(face);
      const QPoint centre = face.center();
      painter.drawLine(centre, centre - QPoint(0, face.height() / 2 - 2));
      painter.drawLine(centre, centre + QPoint(face.width() / 2 - 2, 0));
      return;
    }
    const bool on = image == 3;
    painter.setBrush(on ? QColor(255, 230, 0) : QColor(128, 128, 128));
    painter.drawEllipse(QRect(3, 1, 10, 10));
    painter.setBrush(QColor(96, 96, 96));
    painter.drawRect(QRect(5, 11, 6, 3));
    if (!on) return;
    painter.setPen(QColor(255, 160, 0));
    painter.drawLine(1, 2, 2, 3);
    painter.drawLine(14, 2, 13, 3);
  });
}

// The tree's state images: 1 an open blue diamond (a node opened by the tree), 2 a
// filled one (the root and the timers), 3 a green square (the channels); 0 is never
// shown.
QImage TimerTreeStateImages() {
  return Strip(4, 16, kMagenta, [](QPainter& painter, int image) {
    painter.setPen(QColor(0, 64, 200));
    if (image == 1 || image == 2) {
      painter.setBrush(image == 2 ? QColor(0, 64, 200) : QColor(255, 255, 255));
      const QPoint diamond[] = {{8, 3}, {13, 8}, {8, 13}, {3, 8}};
      painter.drawPolygon(diamond, 4);
    } else if (image == 3) {
      painter.setPen(QColor(0, 0, 0));
      painter.setBrush(QColor(0, 160, 64));
      painter.drawRect(QRect(4, 4, 8, 8));
    }
  });
}

// Row images: a green tick (day on), a red bar (day off), a flag in a ticked box
// (festivity selected) and an empty box (not selected).
QImage DayStateImages() {
  QImage image = Strip(4, 16, kMagenta, [](QPainter& painter, int kind) {
    switch (kind) {
      case 0:
        painter.setPen(QPen(QColor(0, 150, 0), 3));
        painter.drawLine(3, 8, 6, 12);
        painter.drawLine(6, 12, 13, 3);
        return;
      case 1: painter.fillRect(QRect(3, 7, 10, 3), QColor(200, 0, 0)); return;
      default:
        painter.setPen(QColor(64, 64, 64));
        painter.setBrush(QColor(255, 255, 255));
        painter.drawRect(QRect(1, 1, 13, 13));
        if (kind != 2) return;
        painter.fillRect(QRect(4, 4, 2, 8), QColor(64, 64, 64));
        painter.fillRect(QRect(6, 4, 6, 4), QColor(220, 0, 0));
        return;
    }
  });
  return image.convertToFormat(QImage::Format_RGB888);
}

// The analog clock's dial: a white face in a dark rim with twelve hour marks and
// the minute dots, magenta outside the circle.
QImage AnalogDial() {
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 64));
  painter.drawEllipse(QRect(0, 0, 120, 120));
  painter.setBrush(QColor(250, 250, 240));
  painter.drawEllipse(QRect(5, 5, 110, 110));
  painter.translate(60, 60);
  for (int minute = 0; minute < 60; ++minute) {
    if (minute % 5 == 0) {
      painter.fillRect(QRect(-2, -52, 4, 10), QColor(0, 0, 0));
    } else {
      painter.fillRect(QRect(-1, -51, 2, 2), QColor(96, 96, 96));
    }
    painter.rotate(6);
  }
  return image;
}

// The hands, each pointing up from the middle (row 60) of its 8 x 120 image: the
// short broad hour hand, the long minute hand and the thin red second hand.
QImage AnalogHands() {
  QImage image(24, 120, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.fillRect(QRect(1, 28, 6, 36), QColor(0, 0, 0));
  painter.fillRect(QRect(10, 12, 4, 52), QColor(0, 0, 0));
  painter.fillRect(QRect(19, 8, 2, 62), QColor(200, 0, 0));
  return image;
}

// Seven-segment digits "0" to "9", lit green on black.
QImage DigitalDigits() {
  // Segments a to g, bit 0 = a; a top, b top right, c bottom right, d bottom, e
  // bottom left, f top left, g middle.
  static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  static const QRect kRects[7] = {{3, 1, 8, 2},  {11, 3, 2, 8}, {11, 13, 2, 8}, {3, 21, 8, 2},
                                  {1, 13, 2, 8}, {1, 3, 2, 8},  {3, 11, 8, 2}};
  QImage image(140, 24, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  QPainter painter(&image);
  for (int digit = 0; digit < 10; ++digit) {
    for (int segment = 0; segment < 7; ++segment) {
      const bool lit = (kSegments[digit] >> segment & 1) != 0;
      painter.fillRect(kRects[segment].translated(14 * digit, 0), lit ? QColor(0, 255, 64) : QColor(0, 40, 10));
    }
  }
  return image;
}

// A colon and a blank between the digits.
QImage DigitalSeparators() {
  QImage image(12, 24, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 0));
  QPainter painter(&image);
  painter.fillRect(QRect(2, 7, 2, 2), QColor(0, 255, 64));
  painter.fillRect(QRect(2, 15, 2, 2), QColor(0, 255, 64));
  return image;
}

// The digital clock's panel: black glass in a bevelled grey frame.
QImage DigitalPanel() {
  QImage image(112, 32, QImage::Format_RGB32);
  image.fill(qRgb(160, 160, 160));
  QPainter painter(&image);
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(0, 0, 111, 0);
  painter.drawLine(0, 0, 0, 31);
  painter.setPen(QColor(64, 64, 64));
  painter.drawLine(1, 31, 111, 31);
  painter.drawLine(111, 1, 111, 31);
  painter.fillRect(QRect(3, 3, 106, 26), QColor(0, 0, 0));
  return image;
}

// A button of the print preview bar: its glyph in dark blue on magenta.
QImage PreviewBarButton(uint16_t id) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(kMagenta);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  const auto page = [&painter](const QRect& r) {
    painter.fillRect(r, Qt::white);
    painter.drawRect(r);
  };
  const auto arrow = [&painter](int x, int direction) {
    const QPoint tip(x + 8 * direction, 16);
    painter.drawPolygon(QPolygon({QPoint(x, 8), tip, QPoint(x, 24)}));
  };
  const auto printer = [&painter, &page] {
    page(QRect(10, 4, 12, 10));
    painter.drawRect(QRect(4, 14, 24, 10));
    page(QRect(10, 20, 12, 8));
  };
  switch (id) {
    case 102:  // zoom: a magnifier
      painter.drawEllipse(QRect(5, 5, 15, 15));
      painter.drawLine(18, 18, 27, 27);
      break;
    case 103:  // printer set-up: a printer with a dot of settings
      printer();
      painter.drawEllipse(QRect(22, 4, 6, 6));
      break;
    case 104: printer(); break;  // print
    case 105:                    // printing options: lines on a page
      page(QRect(7, 4, 18, 24));
      for (int y = 10; y <= 22; y += 4) painter.drawLine(10, y, 22, y);
      break;
    case 106:  // fit pages in the screen: a page inside a frame
      painter.drawRect(QRect(3, 3, 26, 26));
      page(QRect(9, 8, 14, 16));
      break;
    case 107:
      painter.drawLine(8, 8, 8, 24);
      arrow(18, -1);
      arrow(26, -1);
      break;                         // first page
    case 108: arrow(20, -1); break;  // previous page
    case 109: arrow(12, 1); break;   // next page
    case 110:
      painter.drawLine(24, 8, 24, 24);
      arrow(6, 1);
      arrow(14, 1);
      break;   // last page
    case 111:  // black and white
      painter.setBrush(Qt::black);
      painter.drawPie(QRect(6, 6, 20, 20), 90 * 16, 180 * 16);
      painter.setBrush(Qt::white);
      painter.drawPie(QRect(6, 6, 20, 20), 270 * 16, 180 * 16);
      break;
    default:  // exit: a cross
      painter.drawLine(8, 8, 24, 24);
      painter.drawLine(24, 8, 8, 24);
      break;
  }
  return image;
}

}  // namespace

QImage LoadBitmapResource(uint16_t id) {
  if (id >= kBitmapPreviewZoom && id <= kBitmapPreviewExit) return PreviewBarButton(id);
  if (const CursorShape* shape = FindCursor(id)) return CursorImage(*shape);
  switch (id) {
    case kBitmapCheckBoxes: return CheckBoxes();
    case kBitmapIOTypes: return BlockKinds();
    case kBitmapOutputIcons: return OutputIcons();
    case kBitmapSplash: return Splash();
    case kBitmapLedStrip: return LedStrip();
    case kBitmapDebugLeds: return DebugLeds();
    case kBitmapWatchEnable: return WatchEnableImages();
    case kBitmapMdiBackground: return BackgroundTile();
    case kBitmapFrameSplash: return FrameSplash();
    case kBitmapAbout: return AboutPicture();
    case kBitmapCentreMarker: return CentreMarker();
    case kBitmapPinBoard: return PinBoard();
    case kBitmapPinMarkers: return PinMarkers();
    case kBitmapBoardKestrel: return Board(260, 150, "Kestrel", 14, 0);
    case kBitmapBoardOsprey: return Board(320, 200, "Osprey", 16, 8);
    case kBitmapTimerTree: return TimerTreeImages();
    case kBitmapTimerTreeStates: return TimerTreeStateImages();
    case kBitmapDayStates: return DayStateImages();
    case kBitmapAnalogDial: return AnalogDial();
    case kBitmapAnalogHands: return AnalogHands();
    case kBitmapDigitalDigits: return DigitalDigits();
    case kBitmapDigitalSeparators: return DigitalSeparators();
    case kBitmapDigitalPanel: return DigitalPanel();
    default: return {};
  }
}

std::vector<QPixmap> LoadImageList(uint16_t id, int width, QRgb transparent) {
  const QImage strip = LoadBitmapResource(id).convertToFormat(QImage::Format_RGB32);
  std::vector<QPixmap> images;
  if (width <= 0) return images;
  for (int x = 0; x + width <= strip.width(); x += width) {
    const QImage one = strip.copy(x, 0, width, strip.height());
    QPixmap pixmap = QPixmap::fromImage(one);
    pixmap.setMask(TransparentColourMask(one, transparent));
    images.push_back(pixmap);
  }
  return images;
}

QBitmap TransparentColourMask(const QImage& image, QRgb transparent) {
  // 1 bits where the colour differs; colour 1 is the shown one.
  QImage mask = image.convertToFormat(QImage::Format_RGB32).createMaskFromColor(transparent, Qt::MaskOutColor);
  mask.setColorCount(2);
  mask.setColor(0, qRgb(255, 255, 255));
  mask.setColor(1, qRgb(0, 0, 0));
  return QBitmap::fromImage(mask);
}
