// A command that opens a dialog of the dialog table: enabled while the table holds
// that dialog.
#pragma once

#include <functional>
#include <utility>

#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/CommandRegistry.h"

inline void AddDialogCommand(CommandRegistry& commands, uint16_t id, int dialogId, std::function<void()> run) {
  commands.Add(id, std::move(run), [dialogId] { return GetDialogTable().IsRegistered(dialogId); });
}
