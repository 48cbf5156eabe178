/*
 * Runs a splash window through its whole life on the event loop. Create stores the time and style
 * that Show and BeginClose later read, and SetBitmap gives the window its size and shape, so both
 * come before Show. Show starts a single-shot timer that leads to BeginClose, which closes at once
 * or through Fade.
 */
#include "qzstudio/splashscreen/CSplashScreenEx.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr int kFadeMs = 300;

}  // namespace

// Closing deletes the object, so it must be created with new and not be used after it closes.
CSplashScreenEx::CSplashScreenEx() { setAttribute(Qt::WA_DeleteOnClose); }

int CSplashScreenEx::Create(QWidget* parent, const char* text, int32_t displayMs, uint32_t style) {
  // The flags are passed again because setParent with a parent alone would make this a child
  // widget, not a window.
  if (parent != nullptr) setParent(parent, windowFlags() | Qt::SplashScreen);
  displayMs_ = displayMs;
  style_ = style;
  if (text != nullptr) showMessage(QString::fromLatin1(text));
  return 1;
}

int CSplashScreenEx::SetBitmap(uint16_t resourceId, std::optional<QRgb> transparent) {
  const QImage image = LoadBitmapResource(resourceId);
  if (image.isNull()) return 0;
  const QPixmap pixmap = QPixmap::fromImage(image);
  setPixmap(pixmap);
  if (transparent) setMask(TransparentColourMask(image, *transparent));
  return 1;
}

int CSplashScreenEx::SetBitmap(uint16_t resourceId, int red, int green, int blue) {
  return SetBitmap(resourceId, qRgb(red, green, blue));
}

void CSplashScreenEx::Show() {
  if ((style_ & kCenter) != 0 && QGuiApplication::primaryScreen() != nullptr) {
    QRect frame = geometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    move(frame.topLeft());
  }
  if ((style_ & kFadeIn) != 0) {
    // Opacity drops to zero before show(), so the window doesn't flash up opaque.
    setWindowOpacity(0.0);
    Fade(0.0, 1.0, kFadeMs);
  }
  show();
  QTimer::singleShot(displayMs_, this, [this] { BeginClose(); });
}

void CSplashScreenEx::Fade(double from, double to, int ms) {
  auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
  animation->setStartValue(from);
  animation->setEndValue(to);
  animation->setDuration(ms);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  // Only a fade to exactly 0.0 closes the window.
  if (to == 0.0) connect(animation, &QAbstractAnimation::finished, this, &QWidget::close);
}

void CSplashScreenEx::BeginClose() {
  if ((style_ & kFadeOut) != 0) {
    Fade(windowOpacity(), 0.0, kFadeMs);
    return;
  }
  close();
}
