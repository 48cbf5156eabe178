/*
 * Fills the dialog table with handlers keyed by dialog id, after calling the registration
 * functions of the other dialog families. The modal handlers written here build their dialog on
 * the stack, lend it the caller's record and return what ExecModal gives. The compiling window
 * works differently: its handler returns at once and leaves the opener a window pointer and an
 * update function.
 */
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"

#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DCompiling.h"
#include "qzstudio/dialogs/qt/DEnvironmentConfig.h"
#include "qzstudio/dialogs/qt/DProjectCrashRecover.h"
#include "qzstudio/dialogs/qt/DWindowList.h"
#include "qzstudio/dialogs/qt/DlgPorts.h"
#include "qzstudio/dialogs/qt/NameEntryDialogs.h"
#include "qzstudio/dialogs/qt/OnlineDialogs.h"
#include "qzstudio/dialogs/qt/SheetDialogs.h"
#include "qzstudio/docview/qt/DialogTable.h"

void RegisterConfigurationDialogs() {
  RegisterProjectConfigurationDialogs();
  RegisterSheetDialogs();
  RegisterOnlineDialogs();
  RegisterDomoticDialogs();
  RegisterNameEntryDialogs();
  DialogTable& table = GetDialogTable();
  table.Register<EnvironmentCopies>(kDialogEnvironment, [](QWidget* parent, EnvironmentCopies& copies) {
    DEnvironmentConfig sheet(parent, copies);
    return ExecModal(sheet);
  });
  table.Register<CrashRecoverRequest>(kDialogCrashRecover, [](QWidget* parent, CrashRecoverRequest& request) {
    DProjectCrashRecover dialog(parent);
    dialog.SetBackupFolder(request.backupFolder);
    return ExecModal(dialog);
  });
  table.Register<WindowListRequest>(kDialogWindowList, DWindowList::Run);
  table.Register<IDEConfiguration>(kDialogPorts, [](QWidget* parent, IDEConfiguration& copy) {
    DlgPorts sheet(parent);
    // The sheet gets the address of the caller's record, which stays valid because ExecModal
    // returns before the handler does.
    sheet.SetConfiguration(&copy);
    return ExecModal(sheet);
  });
  table.Register<ModelessDialog<tagCOMPILINGPROGRESSION>>(
      kDialogCompiling, [](QWidget* parent, ModelessDialog<tagCOMPILINGPROGRESSION>& slot) {
        // Allocated on the heap because the window must outlive this handler, which returns while
        // it is still showing.
        auto* dialog = new DCompiling(parent);
        dialog->setModal(false);
        dialog->show();
        slot.window = dialog;
        // The captured pointer is bare, so update must not be called once the window is destroyed.
        slot.update = [dialog](const tagCOMPILINGPROGRESSION& record) { dialog->SetProgress(record); };
        return 1;
      });
}
