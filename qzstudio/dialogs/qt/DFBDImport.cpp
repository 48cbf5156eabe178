/*
 * Lays out a fixed-size dialog whose Browse button is the one way to fill in its paths. OnBrowse
 * asks for a file and hands the choice to paths_, then copies the resulting source and destination
 * into the two read-only edits. The getters read the same paths_, so what the opener receives
 * after OK matches what the edits show.
 */
#include "qzstudio/dialogs/qt/DFBDImport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <string>
#include <tuple>

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/FileChooser.h"

DFBDImport::DFBDImport(QWidget* parent) : kQC_DialogBase(1170, parent) {
  setObjectName("DFBDImport");
  setWindowTitle("Dialog");
  setFixedSize(440, 200);
  AddControl(1081, MakeGroup(this, "@", QRect(8, 6, 424, 152)));
  AddControl(1082, MakeLabel(this, "@src_filename", QRect(18, 26, 300, 16)));
  AddControl(908, MakeLabel(this, "@dest_filename", QRect(18, 76, 300, 16)));
  // The source edit is the narrower one: it ends at 18 + 316 = 334, which leaves room for Browse
  // at 342. The destination spans the whole group.
  for (const auto& [id, top, width] : {std::tuple{kIdSource, 44, 316}, std::tuple{kIdDestination, 94, 404}}) {
    auto* edit = new ide::kQC_EditEx(this, id);
    edit->setGeometry(18, top, width, 22);
    AddControl(id, edit);
  }
  AddControl(kIdBrowse, MakeButton(this, "@browse", QRect(342, 43, 80, 24), [this] { OnBrowse(); }));
  AddControl(kIdImportVariables, MakeCheckBox(this, "@import_variables", QRect(18, 126, 300, 20)));
  AddControl(2, MakeButton(this, "Cancel", QRect(266, 166, 80, 24), [this] { reject(); }));
  QPushButton* ok = MakeButton(this, "OK", QRect(352, 166, 80, 24), [this] { accept(); });
  ok->setDefault(true);
  AddControl(1, ok);
}

int DFBDImport::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(1170);
  // The source comes from Browse only: typing there would never be read.
  SetReadOnly(kIdSource, 1);
  SetReadOnly(kIdDestination, 1);
  SetControlTextLimit(kIdDestination, 256);
  auto* destination = static_cast<ide::kQC_EditEx*>(GetControl(kIdDestination));
  destination->SetColors(0xFFFFFF, 0x000000);
  return 1;
}

void DFBDImport::OnBrowse() {
  FileChooserRequest request =
      FileChooserRequest::Make(false, "FBD Sheet to Import", "FBD Files (*.fbd)|*.fbd||", "fbd");
  request.folder = GetIDEConfiguration().ideOptions.folder_lastprojectdir.GetSafeString();
  const std::optional<std::string> chosen = ChooseFile(this, request);
  // A cancelled chooser returns no value, and the paths and texts of an earlier choice stay in
  // force.
  if (!chosen) return;
  paths_.Choose(chosen->c_str());
  SetControlTextString(kIdSource, paths_.source);
  SetControlTextString(kIdDestination, paths_.destination);
}
