// The IDE's output pane control: a scrolling list of text lines with kind icons,
// painted by its model through the drawing surface. Any thread may add lines and
// clear them; the widget itself is touched only on the UI thread (a worker's change
// queues a refresh).
//
// Messages posted to the owner window: USERMSG_CONTROL_NOTIFY (1294; wParam the
// control's id, lParam x | y << 16) after a right click, and USERMSG_OUTPUT_DBLCLK
// (1295; lParam the address of a copy of the line, an OutputWindowLine allocated with
// new that the receiver takes over and deletes) after a double click on a line.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "qzstudio/controls/OutputWindowModel.h"
#include "qzstudio/core/UserMessages.h"

class kQC_OutputWindow : public QAbstractScrollArea {
 public:
  kQC_OutputWindow(QWidget* parent, int id);

  void SetOwnerWindow(QObject* owner) { owner_ = owner; }
  // The font of the text (not owned), null for the own "Verdana" 12.
  void SetFont(const platform::Font* font);
  void SetIconMetrics(int32_t width, int32_t height, int32_t gap);
  void SetColors(const OutputWindowColors& colors);
  // The kind icons: image 0 for most kinds, 1 'W', 2 'M', 3 'F'.
  void SetImages(std::vector<platform::Bitmap> images);

  // Appends text with the attributes of the lines it starts (see OutputWindowModel). 1.
  int AddText(std::string_view text, const OutputLineAttributes& attributes);
  int AddMessage(const CompilerMessageItem& item, uint32_t workspace);
  void Clear();
  void RefreshLayout();

  int32_t LineAt(int32_t y) const { return model_.LineAt(y); }
  std::optional<OutputWindowLine> GetLine(int32_t index) const { return model_.GetLine(index); }
  std::string GetAllText(int32_t* size = nullptr) const { return model_.GetAllText(size); }
  // The whole text onto the clipboard; 1, or 0 when the clipboard is busy.
  int CopyAllToClipboard();
  const OutputWindowModel& Model() const { return model_; }

 protected:
  // Called with the copy of a double-clicked line before the owner is notified; 0.
  virtual int OnLineDoubleClick(OutputWindowLine* /*line*/) { return 0; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const platform::Font& CurrentFont() const;
  // Scroll bars and a repaint: at once on the UI thread, else queued to it.
  void RequestRefresh();
  void Refresh();
  void ApplyScrollBars();
  void OnVerticalAction(int action);

  OutputWindowModel model_;
  int id_;
  QPointer<QObject> owner_;
  platform::Font ownFont_;
  const platform::Font* externalFont_ = nullptr;
  std::atomic<bool> refreshQueued_{false};
};
