// SchemaEditorFrame: the MDI child frame of a sheet document. Its splitter holds the
// corner, top and left rulers and the sheet view; above it a tab strip switches
// between the sheet ("Diagram") and the statistics of the sheet's object database
// ("Summary"); a debug diagram has the one tab "Debug". It tells the main frame when
// it becomes the active document, and its view takes the keyboard then.
#pragma once

#include <QWidget>
#include <string>

#include "qzstudio/docbase/qt/QZ3DocViewFrameBase.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/qt/SchemaSummaryView.h"

class RulerView;
class SchemaDebugBar;
class SchemaEditorView;
class kQC_TabCtrl;

class SchemaEditorFrame : public QZ3DocViewFrameBase {
 public:
  static constexpr int kTabControlId = 120;
  static constexpr int kNormalBottomMargin = 10;
  static constexpr int kDebugBottomMargin = 24;

  explicit SchemaEditorFrame(SchemaEditorDoc& document, QWidget* parent = nullptr);

  char GetMode() const { return mode_; }
  SchemaEditorView& GetView() { return *view_; }
  RulerView* GetTopRuler() const { return top_; }
  RulerView* GetLeftRuler() const { return left_; }
  RulerView* GetCornerRuler() const { return corner_; }
  kQC_TabCtrl& GetTabs() { return *tabs_; }
  SchemaSummaryView& GetSummary() { return *summary_; }
  // The debug diagram's bar (null in other modes).
  SchemaDebugBar* GetDebugBar() const { return bar_; }
  // Selects a tab: 0 shows the sheet, 1 the summary of the sheet's database.
  void SelectTab(int index);
  int GetCurrentTab() const;
  // The summary of the sheet's object database as the Summary tab shows it.
  std::string SummaryText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A frame that closes closes its document.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Places the tab strip, the splitter and the summary in the client area.
  void Layout();
  // The frame opened or activated gives the keyboard to the sheet's view, shown, unless
  // a control of its own took it (a click into the frame activates it too).
  void TakeKeyboard();
  void OnTabChanged(int index);

  SchemaEditorDoc& doc_;
  char mode_ = SchemaEditorDoc::kNormal;
  int bottomMargin_ = kNormalBottomMargin;
  int topBand_ = 0;
  bool laying_ = false;
  kQC_TabCtrl* tabs_ = nullptr;
  SchemaSummaryView* summary_ = nullptr;
  SchemaDebugBar* bar_ = nullptr;
  RulerView* top_ = nullptr;
  RulerView* left_ = nullptr;
  RulerView* corner_ = nullptr;
  SchemaEditorView* view_ = nullptr;
};
