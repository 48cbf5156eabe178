// What the grid's interaction tests share: an owner window that logs the grid's
// notifications and posted messages in the order it gets them, a grid that fills
// its list editors and logs OnCellChanged into the same log, and a shown, active
// window holding both.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Format.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"
#include "qzstudio/controls/grid/qt/CInPlaceList.h"

namespace gridtest {

// Logs "notify <code> <row>,<col>" for WM_NOTIFY and "post <message> <wParam> <lParam>"
// for other messages.
class Owner : public platform::testing::PostedMessageRecorder {
 public:
  bool event(QEvent* event) override {
    if (event->type() == platform::PostedMessageEvent::EventType()) {
      const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
      if (m.message == WM_NOTIFY) {
        const auto* record = reinterpret_cast<const NM_GRIDVIEW*>(m.lParam);
        log.push_back(platform::Format("notify %d %d,%d", record->code, record->iRow, record->iColumn));
      } else {
        log.push_back(platform::Format("post %u %u %d", m.message, static_cast<uint32_t>(m.wParam),
                                       static_cast<int32_t>(m.lParam)));
      }
    }
    return PostedMessageRecorder::event(event);
  }
  // The entries that start with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
      if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
    }
    return found;
  }

  std::vector<std::string> log;
};

class Grid : public CGridCtrl {
 public:
  Grid(QWidget* parent, std::vector<std::string>* log) : CGridCtrl(parent), log_(log) {}

  void FillListItems(int32_t /*col*/, CInPlaceList& list) override {
    for (const auto& [text, data] : choices) list.AddStringWithData(text, data);
  }
  void OnCellChanged(int32_t row, int32_t col) override {
    log_->push_back(platform::Format("OnCellChanged %d,%d", row, col));
  }
  // Keeps "<id> <text> <lParam>" of every end-of-edit record and the notification
  // code of every record (-106 for an end, 1 for a changed cell).
  void OnEditorNotify(const GridEditorRecord& record) override {
    const bool end = record.kind == GridEditorRecord::Kind::kEndEdit;
    codes.push_back(end ? LVN_ENDLABELEDIT : 1);
    if (end) {
      records.push_back(
          platform::Format("%d %s %d", record.id, record.text.c_str(), static_cast<int32_t>(record.lParam)));
    }
    CGridCtrl::OnEditorNotify(record);
  }

  std::vector<std::string> records;
  std::vector<int32_t> codes;

  std::vector<std::pair<std::string, intptr_t>> choices;

 private:
  std::vector<std::string>* log_;
};

// A shown, active owner window with a grid of `rows` x `columns` cells ("Rr Cc"),
// one fixed row and column, rows 20 and columns 80 pixels.
struct Window {
  Window(int32_t rows, int32_t columns, int width = 420, int height = 230) {
    owner.resize(width, height);
    grid = new Grid(&owner, &owner.log);
    grid->setGeometry(0, 0, width, height);
    grid->SetRowCount(rows);
    grid->SetColumnCount(columns);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    for (int32_t row = 0; row < rows; ++row) {
      grid->SetRowHeight(row, 20);
      for (int32_t col = 0; col < columns; ++col) grid->SetItemText(row, col, platform::Format("R%d C%d", row, col));
    }
    for (int32_t col = 0; col < columns; ++col) grid->SetColumnWidth(col, 80);
    grid->RecalcScrollBars();
    owner.show();
    QApplication::setActiveWindow(&owner);
    grid->setFocus();
    QCoreApplication::processEvents();
  }
  // The grid goes first, while the owner's log is still there.
  ~Window() { delete grid; }

  // The centre of a cell in viewport coordinates.
  QPoint Centre(int32_t row, int32_t col) const {
    platform::Rect rect;
    grid->GetCellRect(row, col, &rect);
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  void Click(int32_t row, int32_t col, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, Centre(row, col));
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(grid, key, modifiers); }
  // The open editor of a kind over the grid, or null.
  template <class Editor>
  Editor* Open() const {
    for (Editor* editor : grid->viewport()->findChildren<Editor*>()) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }

  Owner owner;
  QPointer<Grid> grid;
};

}  // namespace gridtest
