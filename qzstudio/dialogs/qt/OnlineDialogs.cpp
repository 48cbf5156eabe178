/*
 * Ties each dialog number to the static Run that shows it and to the request type that Run works
 * on. It has to be called before an opener asks the table for one of these numbers.
 */
#include "qzstudio/dialogs/qt/OnlineDialogs.h"

#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/DChangeIOStatus.h"
#include "qzstudio/dialogs/qt/DChangeIOType.h"
#include "qzstudio/dialogs/qt/DChangeOnTheFlyValue.h"
#include "qzstudio/dialogs/qt/DWatchProperties.h"
#include "qzstudio/dialogs/qt/DWatchSections.h"
#include "qzstudio/docview/qt/DialogTable.h"

void RegisterOnlineDialogs() {
  DialogTable& table = GetDialogTable();
  table.Register<WatchSectionList>(kDialogWatchSections, DWatchSections::Run);
  table.Register<WatchEntry>(kDialogWatchProperties, DWatchProperties::Run);
  table.Register<OnlineValueRequest>(kDialogChangeValue, DChangeOnTheFlyValue::Run);
  table.Register<IOStatusRequest>(kDialogChangeIOStatus, DChangeIOStatus::Run);
  table.Register<IOTypeRequest>(kDialogChangeIOType, DChangeIOType::Run);
}
