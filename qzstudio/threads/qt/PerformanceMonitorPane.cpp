#include "qzstudio/threads/qt/PerformanceMonitorPane.h"

#include <QEvent>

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

// The fields by group and row, with their layout names and labels.
struct FieldPlace {
  int field;
  int group;
  int row;
  const char* name;
  const char* label;
};
constexpr FieldPlace kFieldPlaces[] = {
    {kFieldPlcDate, 0, 0, "PLC Date", "PLC Date"},
    {kFieldPlcTime, 0, 0, "PLC Time", "PLC Time"},
    {kFieldFastestCycle, 1, 0, "Fastest-Cycle", "Fastest Cycle"},
    {kFieldSlowestCycle, 1, 0, "Slowest-Cycle", "Slowest Cycle"},
    {kFieldCurrentCycle, 1, 1, "Current-Cycle", "Current Cycle"},
    {kFieldAverageCycle, 1, 1, "Average-Cycle", "Average Cycle"},
    {kFieldWrittenBytes, 3, 0, "NVM Written Bytes", "NVM Written Bytes"},
};

}  // namespace

PerformanceMonitorPane::PerformanceMonitorPane(QWidget* parent, const char* caption)
    : ScrollingDockPane(caption, parent) {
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
  layout.AddLabeledControl("Speed Perf.", 0, 0, 160, 24, 160, 24, groups[2], bar_, "Cycle Speed Perf. Check");
  layout.AddLabeledControl("m_pieRAM", 0, 3, 60, 60, 200, 200, root, dataPie_, "Data Usage", kFill);
  layout.AddLabeledControl("m_pieROM", 0, 3, 60, 60, 200, 200, root, codePie_, "Code Usage", kFill);
  groups[3] = layout.AddGroup("grpPerformanceControl", 4, 0, 0, 0, 0, root, " NVM ");
  for (const FieldPlace& place : kFieldPlaces) {
    const uint32_t style = place.field == kFieldWrittenBytes ? kFill : 0;
    layout.AddLabeledControl(place.name, 0, place.row, 80, 24, 120, 24, groups[place.group], Field(place.field),
                             place.label, style);
  }
  Pane()->ArrangeLayout();
}

void PerformanceMonitorPane::Update(const PerformanceRecord& record) {
  QMetaObject::invokeMethod(
      this, [this, record] { Show(record); }, Qt::QueuedConnection);
}

void PerformanceMonitorPane::Show(const PerformanceRecord& record) {
  figures_.Apply(record);
  if (record.flags & PERFORMANCE_USAGE) {
    const std::pair<CPieChartCtrl*, const PerformancePie*> pies[] = {{dataPie_, &figures_.DataPie()},
                                                                     {codePie_, &figures_.CodePie()}};
    for (const auto& [pie, figures] : pies) {
      pie->RemoveAllPieces();
      pie->AddPiece(kSliceColor, kSliceLabelColor, figures->slice, "");
      pie->SetTitle(figures->title.c_str());
    }
  }
  for (int field = 0; field < kPerformanceFields; ++field)
    Field(field)->setText(platform::ToQString(figures_.Field(field)));
  bar_->SetPos(figures_.Bar());
}
