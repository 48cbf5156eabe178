// Helpers of the Qt tests: an image's PNG bytes, its pixels as stored colours, the
// path of a file in the test's data folder (QZ_TEST_DATA), the events handled until a
// condition holds, the program settled with the X server, what the screen shows of a
// widget, the part of a widget its window shows, and a PDF file's page as a picture.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

namespace platform::testing {

QByteArray Png(const QImage& image);
Color PixelAt(const QImage& image, int x, int y);
std::string TestDataPath(std::string_view name);
// Handles the program's events until `done` holds or `ms` have passed; `done`'s last
// answer.
template <class Done>
bool PumpFor(int ms, Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}
// The same for at most 30 s: what a window does at once takes far less on a busy
// machine.
template <class Done>
bool PumpUntil(Done done) {
  return PumpFor(30000, done);
}
// Handles what the program has pending and has the X server show what it painted,
// however slowly either runs: the posted events (layouts, paints and the flushes of the
// windows' pictures to the server) and the timers due, then a round trip to the server,
// whose events sent meanwhile (exposures, moves) come back with it and are handled in
// turn; a few rounds, as what one round uncovers or moves paints in the next. A real
// window's test settles before it grabs the screen, and where it waits for a click or a
// key to have been handled.
void Settle();
// What the screen shows where the widget lies (a real window's test), settled.
QImage ScreenOf(const QWidget& widget);
// The part of the widget that its ancestors and its window leave visible, in the
// window's coordinates.
QRect VisibleRect(const QWidget& widget);
// Page `page` (from 1) of a PDF file as an RGB32 picture at 50 dpi, drawn by pdftoppm
// (poppler-utils); a null image when it cannot be drawn.
QImage PdfPage(const std::string& pdf, int page);

}  // namespace platform::testing
