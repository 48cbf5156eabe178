/*
 * Keeps dialog runners by id with their data type erased, and decides how a modal dialog runs: in
 * Qt's event loop, or shown and handed to an installed script. ScopedDialog takes an entry out and
 * puts it back when it ends.
 */
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

std::function<void(QDialog&)>& ModalScript() {
  static std::function<void(QDialog&)> script;
  return script;
}

}  // namespace

void DialogTable::Store(int id, Entry entry) { entries_.insert_or_assign(id, std::move(entry)); }

void DialogTable::Unregister(int id) { entries_.erase(id); }

bool DialogTable::IsRegistered(int id) const { return entries_.count(id) != 0; }

std::vector<int> DialogTable::Ids() const {
  std::vector<int> ids;
  for (const auto& entry : entries_) ids.push_back(entry.first);
  return ids;
}

int DialogTable::RunErased(int id, std::type_index type, QWidget* parent, void* data) const {
  const auto found = entries_.find(id);
  // The type must match because the stored wrapper casts the untyped pointer back to the
  // registered type unchecked.
  if (found == entries_.end() || found->second.type != type) return kDialogNotRegistered;
  // A copy: the runner may register or unregister dialogs while it runs.
  const std::function<int(QWidget*, void*)> run = found->second.run;
  return run(parent, data);
}

DialogTable& GetDialogTable() {
  static DialogTable table;
  return table;
}

ScopedDialog::ScopedDialog(int id) : id_(id), had_(GetDialogTable().IsRegistered(id)) {
  DialogTable& table = GetDialogTable();
  if (had_) former_ = table.entries_.at(id);
  table.Unregister(id);
}

ScopedDialog::~ScopedDialog() {
  DialogTable& table = GetDialogTable();
  if (had_) {
    table.Store(id_, former_);
  } else {
    table.Unregister(id_);
  }
}

int ExecModal(QDialog& dialog) {
  // A copy, so a script that replaces the installed one does not destroy the function being run.
  const std::function<void(QDialog&)> script = ModalScript();
  if (!script) return dialog.exec();
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  script(dialog);
  // A dialog the script leaves open counts as rejected.
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}

void SetModalScript(std::function<void(QDialog&)> script) { ModalScript() = std::move(script); }
