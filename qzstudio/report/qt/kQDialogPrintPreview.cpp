/*
 * Builds the panel's controls and turns what the user does with them into changes to the engine,
 * the sheets and the preview's geometry. Buttons and the two page combo boxes meet in OnCommand,
 * margins and sheet checks have handlers of their own, and the zoom choice comes back as a posted
 * message in event(). In the other direction RefreshList and RefreshControls copy the state into
 * the controls, with filling_ keeping a refill of the list from being taken for user input.
 */
#include "qzstudio/report/qt/kQDialogPrintPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/Format.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/PrintEngine.h"
#include "qzstudio/report/qt/kQClientView.h"

namespace {

// Ties a check box to the engine option it shows, through a pointer to member. The constructor,
// RefreshControls and OnCommand loop over kOptions, so a new option takes a row there, and its id
// must also join the constructor's list of clicked connections.
struct CheckOption {
  int id;
  const char* text;
  int PrintEngine::*option;
};

constexpr CheckOption kOptions[] = {
    {kQDialogPrintPreview::kIdProjectName, "Project's name", &PrintEngine::showProjectName},
    {kQDialogPrintPreview::kIdPrintColours, "Print colors", &PrintEngine::printColours},
    {kQDialogPrintPreview::kIdPageNumber, "Page number", &PrintEngine::showPageNumber},
    {kQDialogPrintPreview::kIdDocNames, "Document names", &PrintEngine::showDocNames},
    {kQDialogPrintPreview::kIdPrintDate, "Printing Date", &PrintEngine::showPrintDate},
    {kQDialogPrintPreview::kIdFitInPage, "Fit in page", &PrintEngine::fitInPage},
};

constexpr int kPagesPerView[] = {1, 2, 4, 8, 16};
constexpr int kDocsPerPage[] = {1, 2, 4};
constexpr int kZooms[] = {25, 50, 100, 200};

}  // namespace

kQDialogPrintPreview::kQDialogPrintPreview(PrintEngine& engine, kQClientView& view)
    : kQC_DialogBase(kTemplateId, &view), engine_(engine), view_(view) {
  setWindowTitle("Print Preview");
  // CustomizeWindowHint drops the default title bar buttons, so the panel has no close box and is
  // ended through its own Close button.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(false);
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Registers the control under its id, which GetControl needs later, and places it in the current
  // row. row is captured by reference, so a ++row between calls starts a new line.
  auto add = [&](int id, QWidget* control, int column = 0, int span = 1) {
    AddControl(id, control);
    grid->addWidget(control, row, column, 1, span);
    return control;
  };
  auto* documents = new QGroupBox(" Available Documents ", this);
  auto* list = new kQC_ListCtrl(documents, kIdList);
  list->setMinimumHeight(90);
  (new QVBoxLayout(documents))->addWidget(list);
  AddControl(kIdList, list);
  grid->addWidget(documents, row++, 0, 1, 4);
  add(kIdSelectAll, new QCheckBox("Select All", this));
  add(kIdDocTypesText, new QLabel("Doc. types", this), 1);
  add(kIdDocTypes, new QComboBox(this), 2, 2);
  ++row;
  add(kIdDocsText, new QLabel("Docs for page", this));
  add(kIdDocsPerPage, new QComboBox(this), 1);
  add(kIdScaleText, new QLabel("Scale factor (%)", this), 2);
  add(kIdScale, new QLabel(this), 3);
  ++row;
  add(kIdScaleSpin, new QSpinBox(this), 3);
  int column = 0;
  for (const CheckOption& option : kOptions) {
    // Three options share a row: the six fill rows 4 and 5, and the margins follow in row 6.
    if (column == 0) ++row;
    add(option.id, new QCheckBox(option.text, this), column);
    column = (column + 1) % 3;
  }
  ++row;
  grid->addWidget(new QLabel("Left / Right", this), row, 0);
  add(kIdMarginLR, new QSpinBox(this), 1);
  grid->addWidget(new QLabel("Top / Bottom", this), row, 2);
  add(kIdMarginTB, new QSpinBox(this), 3);
  ++row;
  grid->addWidget(new QLabel("Preview pages", this), row, 0);
  add(kIdPagesPerView, new QComboBox(this), 1);
  add(kIdZoomText, new QLabel("Scale  (%)", this), 2);
  add(kIdZoom, new ide::kQC_ComboBox(this, kIdZoom), 3);
  ++row;
  add(kIdPrinterSetup, new QPushButton("Printer Setup", this));
  add(kIdHide, new QPushButton("Hide", this), 1);
  add(kIdFitView, new QCheckBox("Fit view", this), 2);
  add(kIdQuality, new QComboBox(this), 3);
  ++row;
  add(kIdClose, new QPushButton("Close", this));
  add(kIdPrint, new QPushButton("Print", this), 1);
  ++row;
  const char* arrows[] = {"<<", "<", ">", ">>"};
  // kIdFirst + n runs from 900 to 903, so the four navigation ids have to stay consecutive and in
  // the order of the arrows.
  for (int n = 0; n < 4; ++n) add(kIdFirst + n, new QPushButton(arrows[n], this), n);
  ++row;
  add(kIdPageText, new ide::kQC_EditEx(this, kIdPageText), 0, 4);

  for (const int id : {kIdProjectName, kIdPrintColours, kIdPageNumber, kIdDocNames, kIdPrintDate, kIdFitInPage,
                       kIdFitView, kIdPrinterSetup, kIdClose, kIdPrint, kIdFirst, kIdPrevious, kIdNext, kIdLast}) {
    // The cast is unchecked, so an id in this list must belong to a button. clicked is not sent by
    // setChecked, which keeps a refresh of the check boxes from coming back as a command.
    auto* button = static_cast<QAbstractButton*>(GetControl(id));
    connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  }
  for (const int id : {kIdDocsPerPage, kIdPagesPerView}) {
    connect(static_cast<QComboBox*>(GetControl(id)), &QComboBox::activated, this, [this, id] { OnCommand(id); });
  }
  for (const int id : {kIdMarginLR, kIdMarginTB}) {
    // valueChanged also fires when code sets the value, unlike clicked and activated, so
    // OnInitDialog blocks it while it sets the range and the start value.
    connect(static_cast<QSpinBox*>(GetControl(id)), &QSpinBox::valueChanged, this, [this] { OnMarginsChanged(); });
  }
  connect(list, &QTreeWidget::itemChanged, this, [this, list](QTreeWidgetItem* item) {
    if (!filling_) OnListChanged(list->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
  });
}

int kQDialogPrintPreview::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  for (const int n : kDocsPerPage) AddComboItem(kIdDocsPerPage, std::to_string(n).c_str(), n);
  for (const int n : kPagesPerView) AddComboItem(kIdPagesPerView, std::to_string(n).c_str(), n);
  for (const auto& [text, data] : {std::pair{"Low", 1}, std::pair{"Medium", 2}, std::pair{"High", 3}}) {
    AddComboItem(kIdQuality, text, data);
  }
  SelectComboItemByData(kIdQuality, 2);
  SetCheck(kIdSelectAll, 1);
  ResetComboContent(kIdDocTypes);
  SetComboSelection(kIdPagesPerView, 0);
  SetControlText(kIdScale, "100");
  auto* scale = static_cast<QSpinBox*>(GetControl(kIdScaleSpin));
  scale->setRange(25, 200);
  scale->setValue(100);
  for (const int id : {kIdMarginLR, kIdMarginTB}) {
    auto* spin = static_cast<QSpinBox*>(GetControl(id));
    const QSignalBlocker quiet(spin);
    spin->setRange(8, 40);
    spin->setValue(12);
  }
  static_cast<ide::kQC_EditEx*>(GetControl(kIdPageText))->SetReadOnly(1);
  auto* zoom = static_cast<ide::kQC_ComboBox*>(GetControl(kIdZoom));
  zoom->SetNotifyWindow(this);
  for (const int percent : kZooms)
    zoom->AddItem(platform::Format("%d%%", percent).c_str(), static_cast<uint32_t>(percent));
  auto* list = static_cast<kQC_ListCtrl*>(GetControl(kIdList));
  list->ResetAll();
  list->setColumnCount(1);
  list->setHeaderLabels({"File name"});
  list->setColumnWidth(0, 160);
  ApplyFitViewState();
  RefreshControls();
  return 1;
}

// Leaves Fit view checked and Fit in page unchecked, both greyed together with the controls listed
// below. It changes the controls alone: the geometry's fit view and the engine's fitInPage keep
// their values.
void kQDialogPrintPreview::ApplyFitViewState() {
  EnableControl(kIdZoom, GetCheck(kIdFitView) == 0);
  SetCheck(kIdFitView, 1);
  EnableControl(kIdFitView, 0);
  SetCheck(kIdFitInPage, 0);
  EnableControl(kIdFitInPage, 0);
  for (const int id : {kIdQuality, kIdDocTypesText, kIdDocTypes, kIdDocsText, kIdDocsPerPage, kIdScaleText, kIdScale,
                       kIdScaleSpin, kIdZoomText, kIdZoom, kIdHide}) {
    EnableControl(id, 0);
  }
}

void kQDialogPrintPreview::RefreshList() {
  auto* list = static_cast<kQC_ListCtrl*>(GetControl(kIdList));
  filling_ = true;
  list->clear();
  // Without a render, or with one that is not an FBD_Print, the cast gives null and the list stays
  // empty. Otherwise a row carries its sheet's document id as data, by which OnListChanged finds
  // the sheet.
  auto* sheets = dynamic_cast<FBD_Print*>(engine_.GetRender());
  if (sheets != nullptr) {
    int row = 0;
    for (const auto& item : sheets->GetSheetItems()) {
      list->SetCellText(row, 0, item->GetSheetName().c_str(), item->GetDocumentId());
      list->SetRowCheck(row, item->IsIncluded());
      ++row;
    }
  }
  filling_ = false;
}

void kQDialogPrintPreview::RefreshControls() {
  const int docs = engine_.docsPerPage;
  SelectComboItemByData(kIdDocsPerPage, docs);
  if (engine_.GetRender() != nullptr) engine_.GetRender()->GetMetrics().SetArrangement(docs);
  for (const CheckOption& option : kOptions) SetCheck(option.id, engine_.*option.option);
  const PreviewGeometry& geometry = view_.GetGeometry();
  if (geometry.GetFitView() == 1) SetCheck(kIdFitView, 1);
  EnableControl(kIdZoom, geometry.GetFitView() != 1);
  // Adding 0.5 rounds to the nearest percentage; the cast alone would cut 49.99 down to 49, which
  // is not one of the zoom items.
  SelectComboItemByData(kIdZoom, static_cast<int32_t>(geometry.GetZoom() * 100.0f + 0.5f));
  UpdateCloseState();
  UpdatePageText();
}

void kQDialogPrintPreview::UpdateCloseState() { EnableControl(kIdClose, engine_.CanClose() ? 1 : 0); }

void kQDialogPrintPreview::UpdatePageText() {
  const PreviewGeometry& geometry = view_.GetGeometry();
  // GetFirstPage counts from 0: at page 0 of 3 sheets the text is 1/3, and before the sheets
  // arrive it reads 1/0.
  SetControlText(kIdPageText, platform::Format("%d/%d", geometry.GetFirstPage() + 1, geometry.GetSheetCount()).c_str());
}

std::string kQDialogPrintPreview::GetPageText() const {
  std::string text;
  GetControlText(kIdPageText, text);
  return text;
}

void kQDialogPrintPreview::Redraw() { view_.Redraw(); }

void kQDialogPrintPreview::OnCommand(int id) {
  PreviewGeometry& geometry = view_.GetGeometry();
  const int first = geometry.GetFirstPage();
  // The highest first page that still fills the view: 5 sheets at 2 a view give 3, so Next stops
  // at 4/5. With fewer sheets than slots it is negative; Next then stays put and Last falls back
  // to 0.
  const int last = geometry.GetSheetCount() - geometry.GetPagesPerView();
  switch (id) {
    case kIdPrintColours:
      engine_.printColours = GetCheck(id);
      if (engine_.GetJob() != nullptr && engine_.GetJob()->owner != nullptr) {
        engine_.GetJob()->owner->SetPrintBlackAndWhite(engine_.printColours == 0 ? 1 : 0);
      }
      break;
    case kIdFitView:
      geometry.SetFitView(GetCheck(id));
      ApplyFitViewState();
      break;
    case kIdDocsPerPage:
      if (engine_.GetRender() != nullptr) engine_.GetRender()->GetMetrics().SetArrangement(GetComboSelectedData(id));
      break;
    case kIdPagesPerView:
      if (GetComboSelection(id) >= 0) {
        // Going back to the first sheet keeps the view from starting past the new last position,
        // as it would at 4/5 when four slots are chosen and last drops to 1.
        geometry.SetFirstPage(0);
        geometry.SetPagesPerView(GetComboSelectedData(id));
      }
      break;
    case kIdPrinterSetup: engine_.SetSetupResult(engine_.PrinterSetup()); break;
    case kIdPrint:
      engine_.Print();
      UpdateCloseState();
      break;
    case kIdClose:
      // CanClose is asked again at the click, since the button shows the state of the last
      // UpdateCloseState. The return skips the page text and the repaint, so nothing here touches
      // the panel after the owner's call.
      if (engine_.CanClose() && engine_.GetJob() != nullptr && engine_.GetJob()->owner != nullptr) {
        engine_.GetJob()->owner->EndPrintPreview();
      }
      return;
    case kIdFirst: geometry.SetFirstPage(0); break;
    case kIdPrevious:
      if (first > 0) geometry.SetFirstPage(first - 1);
      break;
    case kIdNext:
      if (first < last) geometry.SetFirstPage(first + 1);
      break;
    case kIdLast: geometry.SetFirstPage(std::max(last, 0)); break;
    default:
      for (const CheckOption& option : kOptions) {
        if (option.id == id) engine_.*option.option = GetCheck(id);
      }
      break;
  }
  UpdatePageText();
  Redraw();
}

void kQDialogPrintPreview::OnListChanged(int row, bool checked) {
  auto* sheets = dynamic_cast<FBD_Print*>(engine_.GetRender());
  auto* list = static_cast<kQC_ListCtrl*>(GetControl(kIdList));
  // A row of -1, for an item that is not at the top level, or an id that finds no sheet changes
  // nothing.
  PrintSheetItem* item = sheets != nullptr && row >= 0 ? sheets->FindItemById(list->GetRowData(row)) : nullptr;
  if (item == nullptr) return;
  item->SetIncluded(checked);
  Redraw();
}

void kQDialogPrintPreview::OnMarginsChanged() {
  const int leftRight = static_cast<QSpinBox*>(GetControl(kIdMarginLR))->value();
  const int topBottom = static_cast<QSpinBox*>(GetControl(kIdMarginTB))->value();
  // Both boxes are read whichever one changed, and each value serves two opposite sides: 12 and 20
  // give 12, 20, 12, 20.
  engine_.SetMargins(leftRight, topBottom, leftRight, topBottom);
  Redraw();
}

bool kQDialogPrintPreview::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_DialogBase::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  // The item data is a percentage, so 50 becomes a zoom of 0.5. Without a selected item the notice
  // is dropped, and other posted messages end here too.
  if (m.message == USERMSG_CONTROL_NOTIFY && GetComboSelection(kIdZoom) >= 0) {
    view_.GetGeometry().SetZoom(static_cast<float>(GetComboSelectedData(kIdZoom)) / 100.0f);
    Redraw();
  }
  return true;
}

void kQDialogPrintPreview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // the panel stays open
  kQC_DialogBase::keyPressEvent(event);
}
