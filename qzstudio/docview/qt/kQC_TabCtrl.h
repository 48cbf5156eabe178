// The tab bar of the IDE's property sheets. It names the tabs, and carries an
// owner-drawn look (light grey tabs, the selected one with black centred text, the
// others with white text at the bottom) that is used only when switched on: the
// sheets leave it off and the style draws their tabs.
#pragma once

#include <QBrush>
#include <QTabBar>
#include <cstdint>

inline constexpr uint32_t kTabBackgroundColor = 0xF0F0F0;

class kQC_TabCtrl : public QTabBar {
 public:
  explicit kQC_TabCtrl(QWidget* parent = nullptr) : QTabBar(parent) {}

  // Prepares the brush of the owner-drawn look.
  void InitColors();
  // Sets the text of that tab; nothing for an index past the last tab.
  void SetTabText(int index, const char* text);

  void SetOwnerDraw(bool on);
  bool IsOwnerDraw() const { return ownerDraw_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawItem(QPainter& painter, int index) const;

  QBrush brush_;
  bool ownerDraw_ = false;
};
