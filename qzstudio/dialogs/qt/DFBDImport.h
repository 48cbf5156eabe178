// The modal "FBD Import" dialog: Browse chooses an older sheet file (*.fbd), whose
// path shows as the source, and the sheet file the import will make of it in the
// project folder shows as the destination. Neither edit takes typing: the opener
// reads both paths as the last Browse chose them (empty without one) after OK.
#pragma once

#include "qzstudio/dialogs/FbdImportPaths.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class DFBDImport : public kQC_DialogBase {
 public:
  enum : int { kIdSource = 1083, kIdDestination = 909, kIdBrowse = 910, kIdImportVariables = 912 };

  explicit DFBDImport(QWidget* parent);

  int OnInitDialog() override;
  void OnBrowse();

  void SetFolder(const kQC_String& folder) { paths_.folder = folder; }
  const kQC_String& GetSourceFile() const { return paths_.source; }
  const kQC_String& GetDestinationFile() const { return paths_.destination; }

 private:
  FbdImportPaths paths_;
};
