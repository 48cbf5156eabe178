// kQShortcutBar: the library pane's grid of components, each cell the component's
// picture with its name below, narrowed to one group, with a vertical scroll bar
// (control id 50). The bar paints into its screen image and shows that; the dotted
// hover frame round the cell under the mouse is drawn into the image with XOR, so
// drawing it again restores the image exactly. A click selects a component and
// posts USERMSG_INPUT_CHANGED (the component's index) to the notify window.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

#include "qzstudio/librarybar/ShortcutBarModel.h"

class QScrollBar;

namespace platform {
class DeviceContext;
}

class kQShortcutBar : public QWidget {
 public:
  static constexpr int kScrollBarId = 50;
  static constexpr platform::Color kBackground = 0xFEFEFE;

  explicit kQShortcutBar(QWidget* parent);

  void SetNotifyWindow(QObject* window) { notify_ = window; }
  const ShortcutBarModel& Model() const { return model_; }

  int AddGroup(const std::string& name, uint16_t id) { return model_.AddGroup(name, id); }
  // `bitmap` is the symbol engine's device bitmap handle (null: no picture); 0.
  int AddItem(const std::string& name, void* bitmap, uint16_t group);
  void Clear(bool repaint);
  void SetGroupFilter(uint16_t id, bool repaint);
  // Selects the item and scrolls it into view, telling nobody; false when there is no
  // such item.
  bool ShowSelection(int index);
  // Selects the item as above and posts USERMSG_INPUT_CHANGED.
  void SelectItem(int index);
  // The first item of exactly that name selected as above; 1 when found.
  int SelectItemByName(const std::string& name);
  // Lays the grid out for the current size and repaints.
  void Relayout();

  // What the bar shows.
  const QImage& ScreenImage() const { return screen_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Paints the whole screen image: background, frames and the shown cells.
  void Redraw();
  void DrawCell(platform::DeviceContext& dc, int index, int position, bool selected);
  // Draws (or, drawn again, removes) the XOR hover frame round the item's cell.
  void ToggleHoverFrame(int index);
  void RemoveHover();
  void UpdateScrollBar();
  void OnScrolled(int row);
  platform::Size LargestName();

  ShortcutBarModel model_;
  QScrollBar* scroll_;
  QImage screen_;
  QPointer<QObject> notify_;
  int hovered_ = ShortcutBarModel::kNone;
  bool updatingScroll_ = false;
};
