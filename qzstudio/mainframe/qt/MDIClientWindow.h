// The main frame's document area: tabbed documents with the tabs at the bottom, and
// a painted background (a dark blue border, a dark red inner field and the tiled
// background bitmap). Every background paint (and the area's being shown) reports to
// the frame, whose first report posts the initialisation-complete message; a left click on the bare
// background beeps. Cascade and Tile show the documents as windows of their own, each large enough
// to work in; a document maximized (or a new one) brings the tabs back. A document added
// is the active one, and the one active when the area was hidden is active again once it
// shows.
#pragma once

#include <QList>
#include <QMdiArea>
#include <QPixmap>
#include <functional>

class MDIClientWindow : public QMdiArea {
 public:
  // `erased` runs after every background paint.
  MDIClientWindow(QWidget* parent, std::function<void()> erased);

  // A document's window added, shown maximized and made the active one.
  void AddDocument(QMdiSubWindow* window);
  // The documents as overlapping windows a title bar's height apart, each of three
  // quarters of the area (less as more windows need the steps, never less than a
  // half); or side by side.
  void CascadeDocuments();
  void TileDocuments();
  // Runs whenever the tabs come back (the tab bar is a new one then).
  void SetTabsShown(std::function<void()> shown) { tabsShown_ = std::move(shown); }

  // Bitmap 936 with its magenta cut away; 1, or 0 when there is none.
  int LoadBackgroundBitmap();
  void DeleteBackgroundBitmap() { tile_ = QPixmap(); }
  bool HasBackgroundBitmap() const { return !tile_.isNull(); }

  // Colours of the background (0x00BBGGRR in the system's terms: 0x400000 and 0x2A).
  static constexpr QRgb kBorderColour = 0xFF000040;
  static constexpr QRgb kFieldColour = 0xFF2A0000;
  static constexpr int kBorder = 10;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // A document window maximized while the documents are windows: the tabs come back.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TileBackgroundBitmap(class QPainter& painter, const QRect& client) const;
  // The documents leave their tabs for windows of their own, shown normal.
  QList<QMdiSubWindow*> ShowAsWindows();
  void ShowAsTabs();
  void ActivateCurrentDocument();

  std::function<void()> erased_;
  std::function<void()> tabsShown_;
  QPixmap tile_;
};
