/*
 * Shows the controller's performance figures as pies, read-only fields and a rating bar. The
 * constructor makes the widgets and then places them in the scroll pane's layout tree. After that,
 * Update takes a record on the caller's thread and queues a copy to the pane's own thread, where
 * Show merges it into figures_ and refreshes the widgets from there. Since figures_ and the
 * widgets are touched by Show alone once the pane is built, they need no lock.
 */
#include "qzstudio/threads/qt/PerformanceMonitorPane.h"

#include <QEvent>
#include <algorithm>

#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/CPieChartCtrl.h"
#include "qzstudio/controls/qt/GradientZoneBar.h"
#include "qzstudio/controls/qt/ScrollPane.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/GlobalObjects.h"

namespace {

constexpr platform::Color kFieldText = 0xFFF000;
constexpr platform::Color kFieldBackground = 0x000000;
constexpr platform::Color kSliceColor = 0x800000;
constexpr platform::Color kSliceLabelColor = 0xFFFFFF;
constexpr uint32_t kFill = 0x10000000;

// The fields by group and row, with their layout names, labels and the widest text
// each shows: one field a row, each as wide as its widest text.
struct FieldPlace {
  int field;
  int group;
  int row;
  const char* name;
  const char* label;
  const char* widest;
};
// LayOut places just the fields listed here, so a new field without a row would be created but get
// no place. The group number indexes LayOut's groups array; group 2 is absent because it holds
// only the bar.
constexpr FieldPlace kFieldPlaces[] = {
    {kFieldPlcDate, 0, 0, "PLC Date", "PLC Date", "00/00/0000 00:00:00"},
    {kFieldPlcTime, 0, 1, "PLC Time", "PLC Time", "00:00:00"},
    {kFieldFastestCycle, 1, 0, "Fastest-Cycle", "Fastest Cycle", "-0000000000 Cycles/sec"},
    {kFieldSlowestCycle, 1, 1, "Slowest-Cycle", "Slowest Cycle", "-0000000000 Cycles/sec"},
    {kFieldCurrentCycle, 1, 2, "Current-Cycle", "Current Cycle", "-0000000000 Cycles"},
    {kFieldAverageCycle, 1, 3, "Average-Cycle", "Average Cycle", "-0000000000 Cycles/sec"},
    {kFieldWrittenBytes, 3, 0, "NVM Written Bytes", "NVM Written Bytes", "-0000000000 Bytes"},
};
// The field's frame and the edit's margins beside its text.
constexpr int kFieldEdges = 10;
constexpr int32_t kFieldWidth = 120;  // the narrowest a field is laid out
constexpr int32_t kFieldHeight = 24;
constexpr int32_t kPieHeight = 120;

}  // namespace

PerformanceMonitorPane::PerformanceMonitorPane(QWidget* parent, const char* caption)
    : ScrollingDockPane(caption, parent) {
  // The widgets must exist first: LayOut reads the bar's width and measures text with each field's
  // font.
  CreateControls();
  LayOut();
}

void PerformanceMonitorPane::CreateControls() {
  dataPie_ = new CPieChartCtrl(Pane());
  dataPie_->setObjectName("pieRAM");
  dataPie_->SetTitle("RAM");
  codePie_ = new CPieChartCtrl(Pane());
  codePie_->setObjectName("pieROM");
  codePie_->SetTitle("ROM");
  const platform::Font* font = GetIdeFont(3);
  for (ide::kQC_EditEx*& field : fields_) {
    field = new ide::kQC_EditEx(Pane(), kFieldId);
    field->SetReadOnly(1);
    field->SetColors(kFieldText, kFieldBackground);
    // Set before the layout is made, since the field widths come from this font's metrics. Without
    // an IDE font the widget keeps its own.
    if (font) field->setFont(platform::ToQFont(*font));
  }
  bar_ = new GradientZoneBar(Pane());
  bar_->resize(140, 24);
  bar_->SetBackgroundColor(0xF0F0F0);
  bar_->SetText("", true);
  bar_->SetZones({{0x00FF00, 0x00FFFF, 70}, {0x00FFFF, 0x000080, 15}, {0x000080, 0x0000FF, 15}});
  bar_->SetPos(PerformanceFigures::kInitialBar);
}

void PerformanceMonitorPane::LayOut() {
  LayoutTree& layout = Pane()->Layout();
  LayoutNode* root = Pane()->GetRootNode();
  LayoutNode* groups[4] = {layout.AddGroup("grpTime", 0, 0, 0, 0, 0, root, " Date And Time "),
                           layout.AddGroup("grpStats", 1, 0, 0, 0, 0, root, " Statistics "),
                           layout.AddGroup("grpPerformanceControl", 2, 0, 0, 0, 0, root, " Performances "), nullptr};
  // The bar no narrower than it is made, nor than its label.
  layout.AddLabeledControl("Speed Perf.", 0, 0, bar_->width(), 24, 160, 24, groups[2], bar_, "Cycle Speed Perf. Check");
  // The pies no smaller than a readable disc: below the fields the pane scrolls to them.
  layout.AddLabeledControl("m_pieRAM", 0, 3, 60, kPieHeight, 200, 200, root, dataPie_, "Data Usage", kFill);
  layout.AddLabeledControl("m_pieROM", 0, 3, 60, kPieHeight, 200, 200, root, codePie_, "Code Usage", kFill);
  // Fills the slot left null above; it must be set before the loop, which puts the written-bytes
  // field into groups[3].
  groups[3] = layout.AddGroup("grpPerformanceControl", 4, 0, 0, 0, 0, root, " NVM ");
  for (const FieldPlace& place : kFieldPlaces) {
    const uint32_t style = place.field == kFieldWrittenBytes ? kFill : 0;
    ide::kQC_EditEx* field = Field(place.field);
    // A widest text of 150 pixels gives a field of 160; one of 90 gives 100, which is raised to
    // 120.
    const int32_t width = std::max(field->fontMetrics().horizontalAdvance(place.widest) + kFieldEdges, kFieldWidth);
    layout.AddLabeledControl(place.name, 0, place.row, width, kFieldHeight, width, kFieldHeight, groups[place.group],
                             field, place.label, style);
  }
  Pane()->ArrangeLayout();
}

void PerformanceMonitorPane::Update(const PerformanceRecord& record) {
  // The record is captured by value because the producer's may be gone when the call runs. The
  // queued connection defers Show even when the caller is already on the pane's thread, and with
  // the pane as context Qt drops the call if the pane is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, record] { Show(record); }, Qt::QueuedConnection);
}

void PerformanceMonitorPane::Show(const PerformanceRecord& record) {
  figures_.Apply(record);
  // A record without the usage flag leaves the pies as they are.
  if (record.flags & PERFORMANCE_USAGE) {
    const std::pair<CPieChartCtrl*, const PerformancePie*> pies[] = {{dataPie_, &figures_.DataPie()},
                                                                     {codePie_, &figures_.CodePie()}};
    for (const auto& [pie, figures] : pies) {
      // Without this, each usage record would add another slice to those already shown.
      pie->RemoveAllPieces();
      pie->AddPiece(kSliceColor, kSliceLabelColor, figures->slice, "");
      pie->SetTitle(figures->title.c_str());
    }
  }
  // Every field is rewritten from the merged figures, whichever part the record carried.
  for (int field = 0; field < kPerformanceFields; ++field)
    Field(field)->setText(platform::ToQString(figures_.Field(field)));
  bar_->SetPos(figures_.Bar());
}
