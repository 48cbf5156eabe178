/*
 * Runs the environment property sheet on a private copy of the caller's settings. The pages reach
 * that copy through Sheet(): the colour page edits it directly, while the sheet size and printing
 * pages write their spin values to it in SavePageData. OK saves the pages and then assigns the
 * copy to the caller's record, so leaving without OK leaves that record untouched. Apply is passed
 * on to the main frame as a message carrying the sheet's address.
 */
#include "qzstudio/dialogs/qt/DEnvironmentConfig.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

#include "commons/xml/IdeGlobals.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/SpinValue.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/qt/ColorPicker.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

namespace {

// Turns the flat pixel array into an image. The array is stored row by row, so the pixel at x 3, y
// 2 is element 2 * kSwatchSize + 3.
QImage SwatchImage(uint32_t colour) {
  QImage image(kSwatchSize, kSwatchSize, QImage::Format_RGB32);
  const auto pixels = SwatchPixels(colour);
  for (int y = 0; y < kSwatchSize; ++y) {
    for (int x = 0; x < kSwatchSize; ++x) image.setPixelColor(x, y, ToQColor(pixels[y * kSwatchSize + x]));
  }
  return image;
}

}  // namespace

// ------------------------------------------------------------------ page base

EnvironmentPage::EnvironmentPage(int templateId, DEnvironmentConfig& sheet)
    : kQC_PropertyPage(templateId), sheet_(sheet) {}

kQC_SpinCtrl* EnvironmentPage::AddSpin(int editId, int spinId, const QRect& editRect) {
  return MakeSpinEdit(*this, editId, spinId, editRect);
}

// Gives 0.0 when the page has no control with that id, so a wrong id shows up as a zero value and
// not as a crash.
double EnvironmentPage::SpinValueOf(int spinId) const {
  const auto* spin = static_cast<kQC_SpinCtrl*>(GetControl(spinId));
  return spin != nullptr ? spin->GetValue() : 0.0;
}

// ------------------------------------------------------------------ Colors

Page_Colors::Page_Colors(DEnvironmentConfig& sheet)
    : EnvironmentPage(30, sheet),
      list_(new kQC_ListCtrl(this, kIdList)),
      picker_(new ColorPicker(this)),
      presets_(new ide::kQC_ComboBox(this, kIdPresets)) {
  AddControl(686, MakeGroup(this, "@", QRect(6, 4, 404, 424)));
  list_->setGeometry(14, 22, 260, 396);
  AddControl(kIdList, list_);
  AddControl(689, MakeLabel(this, "@", QRect(284, 24, 118, 16)));
  picker_->setGeometry(284, 42, 118, 24);
  AddControl(kIdPicker, picker_);
  AddControl(692, MakeLabel(this, "@", QRect(284, 80, 118, 16)));
  presets_->setGeometry(284, 98, 118, 24);
  AddControl(kIdPresets, presets_);
  // Selecting a row, whether by the user or by SelectRow, loads the picker with that row's colour.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { OnRowSelected(list_->GetSelectedRow()); });
  connect(presets_, &QComboBox::activated, this, [this](int index) { OnPresetChosen(index); });
  picker_->SetChangeHandler([this](uint32_t colour) { OnColorChosen(colour); });
}

// Fills the presets and the colour list, then draws the swatches and picks the starting row. The
// rows must exist before BuildSwatches, which walks them to set icons.
int Page_Colors::OnInitDialog() {
  TranslateTexts(30);
  for (const ColorPreset& preset : ColorPresets()) presets_->AddItem(preset.text, static_cast<uint32_t>(preset.scheme));
  list_->ResetAll();
  list_->setColumnCount(1);
  list_->setHeaderLabels({"Color"});
  list_->header()->resizeSection(0, 400);
  list_->setIconSize(QSize(kSwatchSize, kSwatchSize));
  int row = 0;
  for (const ColorItem& item : ColorItems()) {
    // The colour entry number is kept as row data, because a row's position need not equal its
    // index in the colour table.
    list_->SetCellText(row, 0, item.text, item.entry);
    // Image number equals row number, so BuildSwatches relies on SwatchColours giving its colours
    // in the order of ColorItems.
    list_->SetRowImage(row, row);
    ++row;
  }
  BuildSwatches();
  // Starts on the row of colour entry 2, found by its data and not by position; the selection
  // signal then sets the picker.
  list_->SelectRow(list_->FindRowByData(2));
  SelectMatchingPreset();
  return 1;
}

// The colour page turns Apply on; the other pages turn it off when they become active.
int Page_Colors::OnSetActive() {
  Sheet().EnableApplyButton(1);
  return 1;
}

// Rebuilds every swatch from the sheet's colours, not just the changed one, so it serves both a
// single colour and a whole preset. A row whose image number lies outside the list gets an empty
// icon.
void Page_Colors::BuildSwatches() {
  swatches_.clear();
  for (const uint32_t colour : SwatchColours(Sheet().GetColors().colours)) swatches_.push_back(SwatchImage(colour));
  for (int row = 0; row < list_->GetRowCount(); ++row) {
    const int image = list_->GetRowImage(row);
    const bool has = image >= 0 && image < static_cast<int>(swatches_.size());
    list_->topLevelItem(row)->setIcon(0, has ? QIcon(QPixmap::fromImage(swatches_[image])) : QIcon());
  }
}

// Derives the preset from the colours themselves, so a hand-edited colour also updates what the
// box shows.
void Page_Colors::SelectMatchingPreset() { presets_->setCurrentIndex(MatchingPreset(Sheet().GetColors().colours)); }

void Page_Colors::OnRowSelected(int row) {
  if (row < 0) return;
  // The mask keeps the index within 0 to 31: 2 stays 2, and 33 would become 1. The colour table
  // therefore needs 32 entries.
  picker_->SetColor(Sheet().GetColors().colours[list_->GetRowData(row) & 31].colour);
}

// Writes the picked colour to the selected entry of the sheet's copy, then refreshes the swatches
// and the preset box. Without a selected row nothing changes.
void Page_Colors::OnColorChosen(uint32_t colour) {
  const int row = list_->GetSelectedRow();
  if (row < 0) return;
  Sheet().GetColors().colours[list_->GetRowData(row) & 31].colour = colour;
  BuildSwatches();
  SelectMatchingPreset();
}

// Connected to activated, which Qt emits for a user's choice only, so the setCurrentIndex in
// SelectMatchingPreset does not come back here.
void Page_Colors::OnPresetChosen(int index) {
  if (index < 0) return;
  ApplyPreset(Sheet().GetColors().colours, index);
  BuildSwatches();
  // The preset may have changed the selected entry, so the picker is loaded again.
  OnRowSelected(list_->GetSelectedRow());
  SelectMatchingPreset();
}

// ------------------------------------------------------------------ Sheet Setup

namespace {

// The four size spins in the order of the record's [4] to [7].
constexpr int kSizeSpins[] = {198, 201, 181, 697};

}  // namespace

Page_SheetSetup::Page_SheetSetup(DEnvironmentConfig& sheet) : EnvironmentPage(48, sheet) {
  AddControl(646, MakeGroup(this, "@", QRect(6, 4, 404, 296)));
  AddControl(144, MakeGroup(this, "@", QRect(16, 22, 186, 100)));
  AddControl(142, MakeLabel(this, "@", QRect(26, 46, 50, 18)));
  AddSpin(194, 198, QRect(80, 44, 60, 22));
  AddControl(143, MakeLabel(this, "@", QRect(164, 46, 36, 18)));
  AddControl(126, MakeLabel(this, "@", QRect(26, 80, 50, 18)));
  AddSpin(131, 201, QRect(80, 78, 60, 22));
  AddControl(134, MakeLabel(this, "@", QRect(164, 80, 36, 18)));
  AddControl(394, MakeGroup(this, "@", QRect(214, 22, 186, 100)));
  for (const auto& [id, top] : {std::pair{586, 44}, std::pair{589, 78}}) {
    auto* edit = new ide::kQC_EditEx(this, id);
    edit->setGeometry(234, top, 100, 22);
    AddControl(id, edit);
  }
  AddControl(145, MakeGroup(this, "@", QRect(16, 134, 186, 100)));
  AddControl(135, MakeLabel(this, "@", QRect(26, 158, 50, 18)));
  AddSpin(136, 181, QRect(80, 156, 60, 22));
  AddControl(137, MakeLabel(this, "@", QRect(164, 158, 36, 18)));
  AddControl(138, MakeLabel(this, "@", QRect(26, 192, 50, 18)));
  AddSpin(139, 697, QRect(80, 190, 60, 22));
  AddControl(140, MakeLabel(this, "@", QRect(164, 192, 36, 18)));
}

int Page_SheetSetup::OnInitDialog() {
  TranslateTexts(48);
  const int16_t(&setup)[kSheetSetupCount] = Sheet().GetSheetSetup();
  // The first two sizes cannot go below the extent already in use: with 700 in use across, the X
  // spin stops at 700. The last two have a fixed lower limit.
  const double minimum[] = {double(setup[kSheetInUseX]), double(setup[kSheetInUseY]), kSheetSizeSmallest,
                            kSheetSizeSmallest};
  for (int i = 0; i < 4; ++i) {
    auto* spin = static_cast<kQC_SpinCtrl*>(GetControl(kSizeSpins[i]));
    // The upper limit is passed before the lower one.
    spin->SetRange(kSheetSizeLargest, minimum[i], 10);
    spin->SetDecimals(0);
    // Relies on the four current sizes lying one after another from kSheetCurrentX, in the order
    // of kSizeSpins.
    spin->SetValue(setup[kSheetCurrentX + i]);
  }
  ShowLimitValue(*this, 586, setup[kSheetInUseX]);
  ShowLimitValue(*this, 589, setup[kSheetInUseY]);
  return 1;
}

int Page_SheetSetup::OnSetActive() {
  Sheet().EnableApplyButton(0);
  return 1;
}

// Collects the spins in the order of kSizeSpins, which SaveSheetSizes depends on, and stores them
// in the sheet's copy; the caller's record changes only on OK.
int Page_SheetSetup::SavePageData() {
  double spins[4];
  for (int i = 0; i < 4; ++i) spins[i] = SpinValueOf(kSizeSpins[i]);
  SaveSheetSizes(Sheet().GetSheetSetup(), spins);
  return 1;
}

// ------------------------------------------------------------------ Printing Options

namespace {

// The margin spins: left, top, right, bottom.
constexpr int kMarginSpins[] = {387, 388, 390, 389};

}  // namespace

Page_PrintingOptions::Page_PrintingOptions(DEnvironmentConfig& sheet) : EnvironmentPage(43, sheet) {
  AddControl(392, MakeGroup(this, "@", QRect(6, 4, 404, 296)));
  AddControl(391, MakeGroup(this, "@", QRect(16, 22, 250, 160)));
  const struct {
    int label, edit, spin, unit;
  } rows[] = {{698, 375, 387, 363}, {359, 382, 388, 367}, {369, 385, 390, 370}, {360, 378, 389, 386}};
  // Each row lies 32 below the last, giving tops of 46, 78, 110 and 142.
  int top = 46;
  for (const auto& row : rows) {
    AddControl(row.label, MakeLabel(this, "@", QRect(30, top + 2, 60, 18)));
    AddSpin(row.edit, row.spin, QRect(96, top, 80, 22));
    AddControl(row.unit, MakeLabel(this, "@", QRect(204, top + 2, 40, 18)));
    top += 32;
  }
}

int Page_PrintingOptions::OnInitDialog() {
  TranslateTexts(43);
  const IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  // The order must match kMarginSpins, since one index serves both arrays here and in
  // SavePageData.
  const int16_t margins[] = {options.prt_marginL, options.prt_marginT, options.prt_marginR, options.prt_marginB};
  for (int i = 0; i < kMarginCount; ++i) {
    auto* spin = static_cast<kQC_SpinCtrl*>(GetControl(kMarginSpins[i]));
    spin->SetRange(40, 0, 0.1);
    spin->SetDecimals(2);
    // Margins are stored in hundredths, so 1250 is shown as 12.50.
    spin->SetValue(margins[i] / 100.0);
  }
  return 1;
}

int Page_PrintingOptions::OnSetActive() {
  Sheet().EnableApplyButton(0);
  return 1;
}

// Converts each spin value back to the stored unit and puts it in the sheet's copy at the same
// index that OnInitDialog used.
int Page_PrintingOptions::SavePageData() {
  for (int i = 0; i < kMarginCount; ++i)
    Sheet().GetPrintingOptions()[i] = MarginFromMillimetres(SpinValueOf(kMarginSpins[i]));
  return 1;
}

// ------------------------------------------------------------------ Debug Options

Page_DebugOptions::Page_DebugOptions(DEnvironmentConfig& sheet) : EnvironmentPage(72, sheet) {
  AddControl(651, MakeGroup(this, "@", QRect(6, 4, 404, 296)));
  AddControl(654, MakeGroup(this, "@", QRect(16, 24, 384, 80)));
  AddControl(655, MakeGroup(this, "@", QRect(16, 116, 384, 80)));
  const struct { int id, top; } radios[] = {{652, 46}, {653, 72}, {656, 138}, {657, 164}};
  for (const auto& r : radios) {
    auto* radio = new QRadioButton("@", this);
    radio->setGeometry(30, r.top, 360, 20);
    AddControl(r.id, radio);
  }
}

int Page_DebugOptions::OnInitDialog() { return TranslateTexts(72); }

int Page_DebugOptions::OnSetActive() {
  Sheet().EnableApplyButton(0);
  return 1;
}

// ------------------------------------------------------------------ the sheet

DEnvironmentConfig::DEnvironmentConfig(QWidget* parent, EnvironmentCopies& copies)
    : kQC_PropertySheet("Environment Configuration", parent, 0, 0),
      given_(copies),
      copies_(copies),
      colors_(*this),
      sheetSetup_(*this),
      printing_(*this),
      debug_(*this) {
  setObjectName("DEnvironmentConfig");
  resize(440, 512);
  // The order of these calls fixes the page indexes used for the titles in OnInitDialog. The pages
  // were built with a reference to a sheet still under construction; they only keep it then and
  // read the settings later.
  AddPageWithTitle(&colors_, nullptr, 0);
  AddPageWithTitle(&sheetSetup_, nullptr, 0);
  AddPageWithTitle(&printing_, nullptr, 0);
}

int DEnvironmentConfig::OnInitDialog() {
  SetOwnerWindow(this);
  kQC_PropertySheet::OnInitDialog();
  ArrangeButtons(kArrangeNoSystemMenu | kArrangeOwnOk);
  // OK saves all pages, including those the user never opened, so their controls need their values
  // before that.
  ActivateAllPages();
  // Comes after the activation of all pages so that the sheet opens on the colours.
  SetActivePage(0);
  // Pairs each page index with the number of its title text, which is also the page's template
  // number.
  for (const auto& [index, code] : {std::pair{0, 30}, std::pair{1, 48}, std::pair{2, 43}})
    SetPageTitle(index, GetUiText(static_cast<uint16_t>(code)));
  return 1;
}

// Handles OK itself and leaves other commands to the base class. The order matters: the pages must
// save to the copy before it is assigned to the caller's record, and both must happen before done
// ends the dialog.
void DEnvironmentConfig::OnCommand(int id) {
  if (id == kIdSheetOk) {
    SaveAllPages();
    given_ = copies_;
    done(kIdSheetOk);
    return;
  }
  kQC_PropertySheet::OnCommand(id);
}

// Handles the Apply message from the pages and consumes other posted messages without acting on
// them. The main frame gets the sheet's address in a posted message, so that pointer is usable
// only while the sheet still exists.
bool DEnvironmentConfig::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_PropertySheet::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_PAGE_APPLY_NOW)
    PostMessageToMainFrame(USERMSG_CONFIG_APPLIED, 0, reinterpret_cast<intptr_t>(this));
  return true;
}
