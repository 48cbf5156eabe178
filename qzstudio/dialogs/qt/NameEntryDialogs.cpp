/*
 * Runs the five name dialogs from one class, driven by a layout record that says which controls
 * exist. Run copies the entry into the members, OnInitDialog shows them, and each text change goes
 * through NameChanged, which rebuilds the file name and switches OK. Closing with OK stores the
 * name, and only then does Run write back to the entry. Openers reach the dialogs through the
 * dialog table, filled at the end.
 */
#include "qzstudio/dialogs/qt/NameEntryDialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QValidator>

#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"

namespace {

constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;

// The numbers follow the field order of NameDialogLayout; a 0 leaves that control out, and
// fileEditId also decides whether the dialog counts as a new-file one.
constexpr NameDialogLayout kNewSheet{kDialogNewSheet, 662, 658, 659, 660, 661, 0, "dfb", kDialogNewSheet};
constexpr NameDialogLayout kNewScript{kDialogNewScript, 946, 947, 948, 949, 950, 0, "bas", kDialogNewScript};
constexpr NameDialogLayout kNewWorkspace{kDialogNewWorkspace, 1078, 1074, 907, 1076, 1077, 1079, "qzw",
                                         kDialogNewWorkspace};
constexpr NameDialogLayout kRename{kDialogRename, 904, 905, 906, 0, 0, 0, "", kDialogRename};
// Borrows the caption code of the new sheet dialog; OnInitDialog then puts the opener's title over
// that caption.
constexpr NameDialogLayout kNewFolder{kDialogNewFolder, 678, 679, 680, 0, 0, 0, "", kDialogNewSheet};

// Pasted or typed, the edit's text keeps name characters only; a text that lost
// some beeps.
class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Repairs the text instead of rejecting it: the filtered name replaces the input and the result
  // is Acceptable in every case, so a paste keeps its usable characters. Validity as a whole is
  // judged by IsValidName in NameChanged.
  State validate(QString& input, int& position) const override {
    const std::string typed = platform::FromQString(input);
    const std::string name = FilterName(typed);
    if (name != typed) {
      platform::MessageBeep(platform::BeepKind::Simple);
      // The filtered text can be shorter than the cursor position; the cursor must stay within it.
      position = std::min(position, static_cast<int>(name.size()));
      input = platform::ToQString(name);
    }
    return Acceptable;
  }
};

}  // namespace

NameEntryDialog::NameEntryDialog(const NameDialogLayout& layout, QWidget* parent)
    : kQC_DialogBase(layout.templateId, parent),
      layout_(layout),
      nameEdit_(new ide::kQC_EditEx(this, layout.nameEditId)) {
  const bool file = layout.fileEditId != 0;
  setFixedSize(380, file ? 170 : 120);
  // Registers each control under its layout id as well as placing it, since later calls such as
  // EnableControl find controls by id.
  const auto place = [this](int id, QWidget* control, QRect rect) {
    control->setGeometry(rect);
    AddControl(id, control);
  };
  place(layout.groupId, new QGroupBox("@", this), QRect(8, 6, 364, file ? 112 : 62));
  place(layout.nameLabelId, new QLabel("@", this), QRect(18, 30, 110, 22));
  place(layout.nameEditId, nameEdit_, QRect(130, 30, layout.browseId != 0 ? 150 : 230, 22));
  if (file) {
    fileEdit_ = new ide::kQC_EditEx(this, layout.fileEditId);
    place(layout.fileLabelId, new QLabel("@", this), QRect(18, 66, 110, 22));
    place(layout.fileEditId, fileEdit_, QRect(18, 88, 342, 22));
  }
  if (layout.browseId != 0) {
    auto* browse = new QPushButton("@", this);
    // Keeps Enter in the name edit for OK instead of opening the folder chooser.
    browse->setAutoDefault(false);
    place(layout.browseId, browse, QRect(286, 29, 74, 24));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  }
  const int buttons = file ? 130 : 80;
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  // Id 1 is the one NameChanged enables or disables.
  place(1, ok, QRect(186, buttons, 90, 28));
  auto* cancel = new QPushButton("Cancel", this);
  place(2, cancel, QRect(282, buttons, 90, 28));
  // accept is virtual, so this connection ends in NameEntryDialog::accept and its name check.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  nameEdit_->setValidator(new NameValidator(nameEdit_));
  nameEdit_->setMaxLength(static_cast<int>(kMaxEnteredNameLength));
  connect(nameEdit_, &QLineEdit::textChanged, this, [this] { NameChanged(); });
}

int NameEntryDialog::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  // Must come before the window title is set, or the translated caption would replace the opener's
  // title.
  TranslateTexts(layout_.captionCode);
  if (!IsNewFileDialog()) setWindowTitle(platform::ToQString(title_));
  nameEdit_->SetAllowedChars(std::string(kNameCharacters).c_str());
  // The name of a new file is typed in an ordinary field; the file it makes shows white
  // on black, as does the name of the plain dialogs.
  if (!IsNewFileDialog()) nameEdit_->SetColors(kWhite, kBlack);
  if (fileEdit_ != nullptr) {
    fileEdit_->SetReadOnly(1);
    fileEdit_->SetColors(kWhite, kBlack);
  }
  nameEdit_->setText(platform::ToQString(initialName_));
  // Called directly because setText emits no textChanged when the text stays the same, as with an
  // empty initial name; the file field and OK would then keep their starting state.
  NameChanged();
  return 1;
}

// Depends on both the name and folder_, so a change of either must end here. In the plain dialogs
// there is no file edit and fileName_ stays empty.
void NameEntryDialog::NameChanged() {
  const std::string name = platform::FromQString(nameEdit_->text());
  if (fileEdit_ != nullptr) {
    fileName_ = NewFileName(folder_, name, layout_.extension);
    fileEdit_->setText(platform::ToQString(fileName_));
  }
  EnableControl(1, IsValidName(name) ? 1 : 0);
}

void NameEntryDialog::SetFolderAndRefresh(const std::string& folder) {
  folder_ = folder;
  NameChanged();
}

void NameEntryDialog::OnBrowse() {
  FileChooserRequest request;
  request.chooseFolder = true;
  request.caption = "Folder of the Workspace";
  // A cancelled chooser returns no value and leaves the folder and file name as they were.
  if (const std::optional<std::string> chosen = ChooseFile(this, request)) SetFolderAndRefresh(*chosen);
}

void NameEntryDialog::accept() {
  name_ = platform::FromQString(nameEdit_->text());
  // Checked again here so that no way of accepting closes the dialog with an invalid name; the
  // dialog just stays open.
  if (!IsValidName(name_)) return;
  kQC_DialogBase::accept();
}

// The members must be set before ExecModal, as OnInitDialog reads them. Any result other than
// Accepted returns early with the entry untouched. After OK a plain dialog overwrites
// entry.fileName with an empty string.
int NameEntryDialog::Run(NameEntry& entry) {
  SetFolder(entry.folder);
  SetTitle(entry.title);
  SetName(entry.name);
  const int result = ExecModal(*this);
  if (result != QDialog::Accepted) return result;
  entry.name = name_;
  entry.folder = folder_;
  entry.fileName = fileName_;
  return result;
}

DNewFBDDocument::DNewFBDDocument(QWidget* parent) : NameEntryDialog(kNewSheet, parent) {}
DNewBasicScriptDocument::DNewBasicScriptDocument(QWidget* parent) : NameEntryDialog(kNewScript, parent) {}
DNewWorkspace::DNewWorkspace(QWidget* parent) : NameEntryDialog(kNewWorkspace, parent) {}
DRename::DRename(QWidget* parent) : NameEntryDialog(kRename, parent) {}
DSimpleNameEdit::DSimpleNameEdit(QWidget* parent) : NameEntryDialog(kNewFolder, parent) {}

namespace {

// The table keeps a function, not a dialog: each call builds a fresh dialog on the stack, so
// nothing typed survives between runs except through the entry.
template <class Dialog>
void RegisterNameDialog(int id) {
  GetDialogTable().Register<NameEntry>(id, [](QWidget* parent, NameEntry& entry) {
    Dialog dialog(parent);
    return dialog.Run(entry);
  });
}

}  // namespace

void RegisterNameEntryDialogs() {
  RegisterNameDialog<DNewFBDDocument>(kDialogNewSheet);
  RegisterNameDialog<DNewBasicScriptDocument>(kDialogNewScript);
  RegisterNameDialog<DNewWorkspace>(kDialogNewWorkspace);
  RegisterNameDialog<DRename>(kDialogRename);
  RegisterNameDialog<DSimpleNameEdit>(kDialogNewFolder);
}
