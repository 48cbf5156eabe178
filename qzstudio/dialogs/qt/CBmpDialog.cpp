/*
 * Adds a picture preview to Qt's file dialog and runs it for a file choice. A change of the
 * current file reaches OnSelectionChanged, which reloads the preview and passes it to the panel
 * for its picture area and four labels. A click on the check box sets the preview switch and then
 * takes the same path with the remembered file. RunBitmapFileDialog wraps all this and hands back
 * the path.
 */
#include "qzstudio/dialogs/qt/CBmpDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtBitmap.h"
#include "qzstudio/docview/FileFilters.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

constexpr const char* kBitmapFilter = "Bitmaps (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr int kPanelWidth = 180;
constexpr int kPictureSide = 160;

// One static shared by all the dialogs, so a new one opens with the state the last one left. The
// reference serves both reading and writing.
bool& PreviewSwitch() {
  static bool on = true;
  return on;
}

// QRect takes a position and a size here, not the right and bottom edges.
QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// ------------------------------------------------------------------ picture area

void BitmapPictureArea::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void BitmapPictureArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background comes first, because a fitted picture can leave bands uncovered. With no
  // picture the area stays blank and no zero size reaches AspectFitRect.
  painter.fillRect(rect(), palette().window());
  if (picture_.isNull()) return;
  const platform::Rect area{0, 0, width(), height()};
  painter.drawImage(ToQRect(AspectFitRect(area, picture_.width(), picture_.height())), picture_);
}

// ------------------------------------------------------------------ panel

BitmapPreviewPanel::BitmapPreviewPanel(QWidget* parent)
    : QWidget(parent), DialogControls(this), area_(new BitmapPictureArea(this)) {
  setObjectName("BitmapPreviewPanel");
  setFixedWidth(kPanelWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 0, 0);
  area_->setFixedSize(kPictureSide, kPictureSide);
  layout->addWidget(area_);
  AddControl(kIdPicture, area_);
  for (const int id : {kIdWidth, kIdHeight, kIdColors, kIdSize}) {
    auto* text = new QLabel(this);
    layout->addWidget(text);
    AddControl(id, text);
  }
  auto* preview = new QCheckBox("Preview", this);
  layout->addWidget(preview);
  AddControl(kIdPreview, preview);
  layout->addStretch(1);
}

void BitmapPreviewPanel::Show(const BitmapPreview& preview) {
  area_->SetPicture(platform::ToQImage(preview.picture));
  const BitmapPreviewTexts texts = PreviewTexts(preview);
  SetControlText(kIdWidth, texts.width.c_str());
  SetControlText(kIdHeight, texts.height.c_str());
  SetControlText(kIdColors, texts.colors.c_str());
  SetControlText(kIdSize, texts.size.c_str());
}

// ------------------------------------------------------------------ dialog

bool CBmpDialog::IsPreviewOn() { return PreviewSwitch(); }

void CBmpDialog::SetPreviewOn(bool on) { PreviewSwitch() = on; }

CBmpDialog::CBmpDialog(QWidget* parent, const FileChooserRequest& request)
    : QFileDialog(parent), panel_(new BitmapPreviewPanel(this)) {
  setObjectName("CBmpDialog");
  // The request is const, so a copy takes the fixed bitmap filter; the caller's own filters are
  // not used.
  FileChooserRequest own = request;
  own.filters = ConvertFileFilters(kBitmapFilter);
  PrepareFileDialog(*this, own);
  // The non-native dialog lays its parts out in a grid: the panel takes a column of its own.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // columnCount() is one past the last column index, so this opens a new column, and the panel
    // spans all the rows.
    grid->addWidget(panel_, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  panel_->SetCheck(BitmapPreviewPanel::kIdPreview, IsPreviewOn() ? 1 : 0);
  panel_->Show(preview_);
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { OnSelectionChanged(path); });
  // Qt emits clicked for the user's action but not for setChecked, so setting the box from code
  // does not come back here.
  connect(static_cast<QCheckBox*>(panel_->GetControl(BitmapPreviewPanel::kIdPreview)), &QCheckBox::clicked, this,
          [this](bool on) { OnPreviewClicked(on); });
}

void CBmpDialog::OnSelectionChanged(const QString& path) {
  // The path is kept even while the switch is off, so that turning it on can load this file at
  // once. Clearing first keeps the previous file's picture from showing when nothing is loaded.
  current_ = path;
  preview_.Clear();
  if (IsPreviewOn()) preview_.Load(QFile::encodeName(path).toStdString());
  panel_->Show(preview_);
}

void CBmpDialog::OnPreviewClicked(bool on) {
  SetPreviewOn(on);
  // A click has already set the box; this keeps it in step when the method is called directly.
  panel_->SetCheck(BitmapPreviewPanel::kIdPreview, on ? 1 : 0);
  OnSelectionChanged(current_);
}

void CBmpDialog::accept() {
  preview_.Clear();
  QFileDialog::accept();
}

// Writes choice.path only on success. A dialog that was accepted but yields no path counts as
// rejected, so Accepted means that the path is set.
int RunBitmapFileDialog(QWidget* parent, FileChoice& choice) {
  CBmpDialog dialog(parent, choice.request);
  const int result = ExecModal(dialog);
  if (result != QDialog::Accepted) return result;
  const std::optional<std::string> path = ChosenPath(dialog);
  if (!path) return QDialog::Rejected;
  choice.path = *path;
  return result;
}
