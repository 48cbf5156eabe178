/*
 * Fills the dialog table with a runner for each dialog id, so that openers can run a dialog
 * without knowing its class. The runners written here build the dialog on the stack, run it
 * modally and return its result; some first load it from the lent record. Where a dialog edits
 * that record, the new values are written back after an OK result and the record stays as it was
 * otherwise. Registration has to come before the first run of these ids.
 */
#include "qzstudio/dialogs/qt/SheetDialogs.h"

#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/CAboutDlg.h"
#include "qzstudio/dialogs/qt/CBmpDialog.h"
#include "qzstudio/dialogs/qt/DFBDImport.h"
#include "qzstudio/dialogs/qt/DFBDPageProperties.h"
#include "qzstudio/dialogs/qt/DFind.h"
#include "qzstudio/dialogs/qt/DSummary.h"
#include "qzstudio/dialogs/qt/DTextProps.h"
#include "qzstudio/docview/qt/DialogTable.h"

void RegisterSheetDialogs() {
  DialogTable& table = GetDialogTable();
  // The request is purely an output here: nothing from it is loaded into the dialog.
  table.Register<FindRequest>(kDialogFind, [](QWidget* parent, FindRequest& request) {
    DFind dialog(parent);
    const int result = ExecModal(dialog);
    if (result == QDialog::Accepted) dialog.GetRequest(request);
    return result;
  });
  table.Register<SheetSizeRecord>(kDialogPageProperties, [](QWidget* parent, SheetSizeRecord& record) {
    DFBDPageProperties sheet(nullptr, parent);
    // GetSheetSize gives access to the sheet's own record, so the user edits a copy that reaches
    // the caller's record after OK.
    sheet.GetSheetSize() = record;
    const int result = ExecModal(sheet);
    // The property sheet reports kIdSheetOk, not QDialog::Accepted, so the test differs from the
    // other dialogs.
    if (result == kIdSheetOk) record = sheet.GetSheetSize();
    return result;
  });
  table.Register<SummaryInfo>(kDialogSummary, [](QWidget* parent, SummaryInfo& summary) {
    DSummary dialog(parent);
    dialog.SetSummary(summary);
    const int result = ExecModal(dialog);
    if (result == QDialog::Accepted) dialog.GetSummary(summary);
    return result;
  });
  table.Register<TextProperties>(kDialogTextProperties, [](QWidget* parent, TextProperties& text) {
    DTextProps dialog(parent);
    dialog.SetData(text.text, text.font, text.style);
    const int result = ExecModal(dialog);
    if (result == QDialog::Accepted) dialog.GetData(text.text, text.font, text.style);
    return result;
  });
  table.Register<FbdImportPaths>(kDialogFbdImport, [](QWidget* parent, FbdImportPaths& paths) {
    DFBDImport dialog(parent);
    dialog.SetFolder(paths.folder);
    const int result = ExecModal(dialog);
    if (result == QDialog::Accepted) {
      paths.source = dialog.GetSourceFile();
      paths.destination = dialog.GetDestinationFile();
    }
    return result;
  });
  table.Register<kQC_String>(kDialogAbout, [](QWidget* parent, kQC_String& caption) {
    CAboutDlg dialog(parent);
    dialog.SetCaption(caption.GetSafeString());
    return ExecModal(dialog);
  });
  table.Register<FileChoice>(kDialogBitmapFile, RunBitmapFileDialog);
}
