// SchemaDebugBar: the bar of a debug diagram's frame, on the frame's client area
// under the tab strip and the sheet: the sheet selector (the workspace's sheets; a
// choice asks the main frame for that sheet), the overlay-position and value-format
// selectors of the animation (kept in the environment; the sheet is repainted), the
// cycle display, and the word monitor (word number, read value, value to write,
// Write). It paints the client area's face and bump edge. Its texts are in the
// 8-point dialog font, and every control is as wide as its widest text needs (the
// sheet selector the longest sheet name). The controls stand in one row when the
// frame is wide enough for them; otherwise the word monitor takes a second row and
// the band above the sheet grows, so that every control stays inside the frame.
//
// As dispatcher subscriber 1240 it receives the word monitor's replies; the
// live-control thread's status record reaches it on the user-interface thread
// (ShowCycles, then PollWord).
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/LayoutTree.h"
#include "qzstudio/sheeteditor/WordMonitor.h"

namespace ide {
class kQC_ComboBox;
class kQC_EditEx;
}  // namespace ide
class MultiPurposeButton;
class SchemaEditorView;

class SchemaDebugBar : public QWidget {
 public:
  enum : int {
    kSheetSelector = 100,
    kOverlaySelector = 101,
    kFormatSelector = 102,
    kCycleDisplay = 925,
    kWordNumber = 926,
    kReadValue = 927,
    kValueToWrite = 928,
    kWriteButton = 929,
  };
  static constexpr platform::Color kLayoutColor = 0xF0CCCC;
  // The band above the sheet with the controls in one row, and what a second row adds.
  static constexpr int kOneRowBand = 40;
  static constexpr int kRowPitch = 32;

  SchemaDebugBar(SchemaEditorView& view, QWidget* parent);
  ~SchemaDebugBar() override;

  // Places the controls in the client area of that size, in one row or two.
  void Arrange(int cx, int cy);
  // Called when the controls' widths change (the sheet names listed): the owner
  // arranges the bar again.
  void SetRelayout(std::function<void()> relayout) { relayout_ = std::move(relayout); }
  // The height of the band the controls take since the last Arrange.
  int BandHeight() const { return twoRows_ ? kOneRowBand + kRowPitch : kOneRowBand; }
  // Subscribes 1240 with a queue of 20 messages. 1.
  int RegisterWithDispatcher();
  // The workspace's sheets in workspace order, each with its item id. 1.
  int FillSheetList();
  // Selects the sheet of that workspace item; false when it is not listed.
  bool SelectSheetTab(uint16_t itemId);
  // The sheet selector offered, or not (greyed, its list closed): while a download
  // runs the diagram keeps its sheet.
  void OfferSheetList(bool offered);
  // The status record of a good poll: the cycle count when the flags carry it.
  void ShowCycles(uint32_t flags, uint32_t counter);
  // Reads the word number shown, at most once a second. 1 when a read went out.
  int PollWord();
  // The Write button: 1 when the request went out; a refused text is told in a box
  // of that title.
  static constexpr const char* kRefusalTitle = "Debug";
  int WriteWord();
  WordMonitor& Monitor() { return monitor_; }

  ide::kQC_ComboBox& SheetSelector() { return *sheets_; }
  ide::kQC_ComboBox& OverlaySelector() { return *overlay_; }
  ide::kQC_ComboBox& FormatSelector() { return *format_; }
  ide::kQC_EditEx& CycleDisplay() { return *cycles_; }
  ide::kQC_EditEx& WordNumber() { return *word_; }
  ide::kQC_EditEx& ReadValue() { return *read_; }
  ide::kQC_EditEx& ValueToWrite() { return *value_; }
  MultiPurposeButton& WriteButton() { return *write_; }
  const LayoutTree& Layout() const { return twoRows_ ? twoRowLayout_ : layout_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SizeItems();
  void OnSelection(int control, uint32_t data, int index);
  void OnDispatcherNotify();

  SchemaEditorView& view_;
  ide::kQC_ComboBox* sheets_;
  ide::kQC_ComboBox* overlay_;
  ide::kQC_ComboBox* format_;
  ide::kQC_EditEx* cycles_;
  ide::kQC_EditEx* word_;
  ide::kQC_EditEx* read_;
  ide::kQC_EditEx* value_;
  MultiPurposeButton* write_;
  // The controls in one row, and the word monitor in a second row.
  LayoutTree layout_;
  LayoutTree twoRowLayout_;
  // The controls' nodes in each of the two trees.
  std::array<std::array<LayoutNode*, 8>, 2> nodes_{};
  bool twoRows_ = false;
  std::function<void()> relayout_;
  WordMonitor monitor_;
  platform::QtMessageSink sink_{this};
  bool subscribed_ = false;
};
