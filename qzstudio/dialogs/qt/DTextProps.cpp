/*
 * Builds a fixed-size form over a private copy of a text and its font and style records. The
 * opener calls SetData before the run, OnInitDialog moves the copy into the controls, OnOK moves
 * the controls back, and GetData hands the result out, so cancelling leaves the copy as it was
 * set. Text is converted on the way in by Shown and on the way out by Stored, and shown_ keeps the
 * first result so that OnOK can tell whether anything was edited.
 */
#include "qzstudio/dialogs/qt/DTextProps.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "commons/streams/DiagnosticLog.h"
#include "platform/TextCodec.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/dialogs/qt/ColorPicker.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

namespace {

constexpr const char* kLogSource = "dialogs/dtextprops";

bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// The stored text's line ends (CR LF) and the edit's (LF).
QString Shown(const char* text) {
  return QString::fromStdString(Cp1252ToUtf8(text)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The parameter is taken by value because replace works in place. Each LF gains a CR, so a text of
// 512 characters with ten line ends is stored with ten characters more.
std::string Stored(QString shown) { return Utf8ToCp1252(shown.replace('\n', QStringLiteral("\r\n")).toStdString()); }

// The cast is unchecked: the id must be one that was registered with a ColorPicker, or the
// returned pointer is of the wrong type.
ColorPicker* Picker(const DialogControls& dialog, int id) { return static_cast<ColorPicker*>(dialog.GetControl(id)); }

}  // namespace

DTextProps::DTextProps(QWidget* parent)
    : kQC_DialogBase(12, parent), text_(new QPlainTextEdit(this)), sizes_(new ide::kQC_ComboBox(this, kIdSize)) {
  setObjectName("DTextProps");
  setWindowTitle("@Text Properties");
  setFixedSize(470, 420);
  AddControl(443, MakeGroup(this, "@", QRect(8, 6, 454, 370)));
  QLabel* notes = MakeLabel(this, "@Notes", QRect(18, 24, 434, 48));
  notes->setWordWrap(true);
  AddControl(445, notes);
  MakeLabel(this, "Text", QRect(18, 76, 100, 16));
  text_->setGeometry(18, 94, 434, 90);
  text_->installEventFilter(this);
  AddControl(kIdText, text_);
  connect(text_, &QPlainTextEdit::textChanged, this, [this] { LimitText(); });

  MakeGroup(this, " Colors ", QRect(18, 192, 214, 110));
  AddControl(kIdApplyColors, MakeCheckBox(this, "Apply colors", QRect(28, 210, 190, 20)));
  AddPicker(kIdForeground, "Foreground color", 236);
  AddPicker(kIdBackground, "Background color", 268);

  MakeGroup(this, " Origin ", QRect(242, 192, 100, 110));
  int index = 0;
  for (const OriginButton& button : OriginButtons()) {
    auto* radio = new QRadioButton(QString::number(button.origin), this);
    // The index fills rows of three: index 4 gives column 1 and row 1, so x = 252 + 30 = 282 and y
    // = 214 + 28 = 242.
    radio->setGeometry(252 + index % 3 * 30, 214 + index / 3 * 28, 30, 20);
    AddControl(button.id, radio);
    ++index;
  }

  MakeGroup(this, " Size ", QRect(352, 192, 100, 110));
  sizes_->setGeometry(362, 214, 80, 24);
  AddControl(kIdSize, sizes_);
  for (const int32_t size : FontSizeItems()) sizes_->AddItem(std::to_string(size).c_str(), static_cast<uint32_t>(size));

  MakeGroup(this, " Border ", QRect(18, 308, 434, 60));
  AddControl(kIdApplyBorder, MakeCheckBox(this, "Apply border", QRect(28, 332, 120, 20)));
  MakeLabel(this, "Border color", QRect(160, 334, 100, 16));
  auto* border = new ColorPicker(this);
  border->setGeometry(266, 330, 176, 24);
  AddControl(kIdBorder, border);

  AddControl(kIdApply, MakeButton(this, "Apply", QRect(210, 386, 80, 24), [] {}));
  AddControl(kIdCancel, MakeButton(this, "Cancel", QRect(296, 386, 80, 24), [this] { reject(); }));
  AddControl(kIdOk, MakeButton(this, "OK", QRect(382, 386, 80, 24), [this] { OnOK(); }));
}

ColorPicker* DTextProps::AddPicker(int id, const char* label, int top) {
  MakeLabel(this, label, QRect(28, top + 4, 110, 16));
  auto* picker = new ColorPicker(this);
  picker->setGeometry(142, top, 80, 24);
  AddControl(id, picker);
  return picker;
}

void DTextProps::SetData(const kQC_String& text, const SchemaFontDescription& font, const SchemaTextBlockStyle& style) {
  data_.text = text;
  data_.font = font;
  data_.style = style;
}

void DTextProps::GetData(kQC_String& text, SchemaFontDescription& font, SchemaTextBlockStyle& style) const {
  text = data_.text;
  font = data_.font;
  style = data_.style;
}

int DTextProps::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(12);
  shown_ = Shown(data_.text.GetSafeString());
  {
    const QSignalBlocker quiet(text_);  // a longer stored text is shown whole
    text_->setPlainText(shown_);
  }
  // Any non-zero flag shows as ticked, but OnOK writes 1 or 0, so a stored 2 comes back as 1 even
  // when the box is not touched.
  SetCheck(kIdApplyColors, data_.style.applyColors != 0 ? 1 : 0);
  SetCheck(kIdApplyBorder, data_.style.frame != 0 ? 1 : 0);
  Picker(*this, kIdForeground)->SetColor(data_.style.textColor);
  Picker(*this, kIdBackground)->SetColor(data_.style.fillColor);
  Picker(*this, kIdBorder)->SetColor(data_.style.frameColor);
  // The group is addressed by its first button's id plus a position, so the order of OriginButtons
  // must be the order in which the constructor registers the radios.
  SetRadioIndex(OriginButtons()[0].id, OriginButtonIndex(data_.style.placement));
  sizes_->setCurrentIndex(FontSizeItemIndex(data_.font.height));
  for (const int id : {kIdApplyColors, kIdApplyBorder, kIdForeground, kIdBackground, kIdBorder}) EnableControl(id, 1);
  return 1;
}

// Runs on each change of the edit, so pasted text is cut as well as typed text: 520 characters
// leave the first 512. A longer stored text is spared only until its first edit.
void DTextProps::LimitText() {
  const QString text = text_->toPlainText();
  if (text.size() <= kTextPropertiesMaxText) return;
  // Without the blocker, replacing the text would raise textChanged and enter this method again.
  const QSignalBlocker quiet(text_);
  text_->setPlainText(text.left(kTextPropertiesMaxText));
  // Replacing the whole text puts the cursor at the start, where further typing would land.
  text_->moveCursor(QTextCursor::End);
}

void DTextProps::OnOK() {
  LogMessage("DTextProps: OnOK (1)", kLogSource, __LINE__);
  const QString typed = text_->toPlainText();
  // An untouched text keeps its stored bytes. Converting it regardless could alter it, for example
  // by turning a lone LF into CR LF.
  if (typed != shown_) data_.text = Stored(typed).c_str();
  SchemaTextBlockStyle& style = data_.style;
  style.applyColors = GetCheck(kIdApplyColors) != 0 ? 1 : 0;
  style.frame = GetCheck(kIdApplyBorder) != 0 ? 1 : 0;
  style.textColor = Picker(*this, kIdForeground)->GetColor();
  style.fillColor = Picker(*this, kIdBackground)->GetColor();
  style.frameColor = Picker(*this, kIdBorder)->GetColor();
  const int origin = GetRadioIndex(OriginButtons()[0].id);
  // A negative index means that no button is chosen; the stored placement is then kept.
  if (origin >= 0) style.placement = OriginButtons()[origin].origin;
  data_.font.height = FontSizeOfItem(sizes_->currentIndex(), data_.font.height);
  LogMessage("DTextProps: OnOK (2)", kLogSource, __LINE__);
  accept();
  LogMessage("DTextProps: OnOK (3)", kLogSource, __LINE__);
}

bool DTextProps::eventFilter(QObject* watched, QEvent* event) {
  // The edit would take Enter as a new line, so the key is caught before it gets there. Returning
  // true ends its handling; other keys go on to the edit.
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnter(*key)) {
      if ((key->modifiers() & Qt::ControlModifier) != 0) {
        text_->insertPlainText(QStringLiteral("\n"));
      } else {
        OnOK();
      }
      return true;
    }
  }
  return kQC_DialogBase::eventFilter(watched, event);
}

void DTextProps::keyPressEvent(QKeyEvent* event) {
  // Serves an Enter that reaches the dialog itself, which the filter on the edit does not see.
  if (IsEnter(*event)) {
    OnOK();
    return;
  }
  kQC_DialogBase::keyPressEvent(event);
}
