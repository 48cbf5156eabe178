// The table of the IDE's dialogs, keyed by dialog id (the dialog's template number;
// for a property sheet, the template number of its first page). A dialog registers
// a runner for the data type its opener hands it; the opener runs it by id and
// takes the answer (the dialog's end code). A command whose dialog is not
// registered stays disabled, and tests register scripted dialogs in place of the
// real ones.
//
// Modal runs go through ExecModal, so that a test can script the real dialog: while
// a modal script is installed, the dialog is shown, handed to the script (which
// presses its buttons) and its result taken without a nested event loop.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <typeindex>
#include <utility>
#include <vector>

class QWidget;

// Run's answer for an id without a dialog (or one registered for other data).
inline constexpr int kDialogNotRegistered = -1;

class DialogTable {
 public:
  template <class Data>
  using Runner = std::function<int(QWidget* parent, Data& data)>;

  // Replaces what the id held.
  template <class Data>
  void Register(int id, Runner<Data> runner) {
    Store(id, Entry{typeid(Data), [run = std::move(runner)](QWidget* parent, void* data) {
                      return run(parent, *static_cast<Data*>(data));
                    }});
  }
  void Unregister(int id);
  bool IsRegistered(int id) const;
  // The ids the table holds, ascending.
  std::vector<int> Ids() const;
  // The runner's answer, or kDialogNotRegistered.
  template <class Data>
  int Run(int id, QWidget* parent, Data& data) const {
    return RunErased(id, typeid(Data), parent, &data);
  }

 private:
  friend class ScopedDialog;
  struct Entry {
    std::type_index type;
    std::function<int(QWidget*, void*)> run;
  };
  void Store(int id, Entry entry);
  int RunErased(int id, std::type_index type, QWidget* parent, void* data) const;

  std::map<int, Entry> entries_;
};

// The IDE's one table.
DialogTable& GetDialogTable();

// A registration for the life of the object (tests): the id's former entry, or
// none, comes back at its end.
class ScopedDialog {
 public:
  template <class Data>
  ScopedDialog(int id, DialogTable::Runner<Data> runner) : ScopedDialog(id) {
    GetDialogTable().Register<Data>(id, std::move(runner));
  }
  // Leaves the id empty while it lives.
  explicit ScopedDialog(int id);
  ~ScopedDialog();
  ScopedDialog(const ScopedDialog&) = delete;
  ScopedDialog& operator=(const ScopedDialog&) = delete;

 private:
  int id_;
  bool had_;
  DialogTable::Entry former_{typeid(void), {}};
};

// A modeless dialog its opener keeps: the window (null once it is gone) and how it
// takes an update.
template <class Update>
struct ModelessDialog {
  QPointer<QWidget> window;
  std::function<void(const Update&)> update;
};

// Runs the dialog modally and answers its result (QDialog::Rejected when it was
// closed otherwise).
int ExecModal(QDialog& dialog);
// Installs (or, with an empty function, removes) the script of modal runs.
void SetModalScript(std::function<void(QDialog&)> script);

// The script of modal runs for the life of the object.
class ScopedModalScript {
 public:
  explicit ScopedModalScript(std::function<void(QDialog&)> script) { SetModalScript(std::move(script)); }
  ~ScopedModalScript() { SetModalScript({}); }
  ScopedModalScript(const ScopedModalScript&) = delete;
  ScopedModalScript& operator=(const ScopedModalScript&) = delete;
};
