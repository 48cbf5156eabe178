// What the window system is given of the windows a test opens: while it lives, the
// recorder counts the native windows made for each window (one made again, say for
// new frame flags, counts again) and notes its size each time it is put on the
// screen. A window made once and put on the screen once, at the size it shows, is
// all a window manager sees of it; one made again, or put up at another size and
// then resized, may keep the place and size the manager gave it first.
#pragma once

#include <QObject>
#include <QSize>
#include <QWidget>
#include <map>
#include <ostream>
#include <vector>

class QWindow;

// A size as a test's failure tells it: "389x350".
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << 'x' << size.height(); }

namespace platform::testing {

class WindowsMade : public QObject {
 public:
  WindowsMade();
  ~WindowsMade() override;
  WindowsMade(const WindowsMade&) = delete;
  WindowsMade& operator=(const WindowsMade&) = delete;

  // How often a native window was made for the widget's window.
  int TimesMade(const QWidget& widget) const;
  // The sizes the widget's window had each time it was put on the screen, in order.
  std::vector<QSize> SizesShown(const QWidget& widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Record {
    int made = 0;
    std::vector<QSize> shown;
  };
  const Record* Find(const QWidget& widget) const;

  std::map<const QWindow*, Record> records_;
};

}  // namespace platform::testing
