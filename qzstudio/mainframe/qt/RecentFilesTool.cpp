/*
 * Keeps the list, its stored copy and the menu commands in step. The constructor fills the list
 * from the settings and adds one command for each menu place; later changes go through Save, which
 * rewrites the stored entries and refreshes the command states. A command holds a place in the
 * list, not a path, so it opens whatever stands there when it is chosen.
 */
#include "qzstudio/mainframe/qt/RecentFilesTool.h"

#include <QAction>
#include <QSettings>

#include "platform/File.h"
#include "platform/Process.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

// The framework's names in the settings store.
constexpr const char* kSection = "Recent File List";
constexpr const char* kEntry = "File%1";

// The store counts from 1: index 0 gives "Recent File List/File1".
QString EntryKey(std::size_t index) {
  return QString(kSection) + '/' + QString(kEntry).arg(static_cast<qulonglong>(index + 1));
}

}  // namespace

RecentFilesTool::RecentFilesTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  const QSettings settings;
  std::vector<std::string> stored;
  for (std::size_t n = 0; n < RecentFileList::kCapacity; ++n)
    stored.push_back(settings.value(EntryKey(n)).toString().toStdString());
  list_.Load(stored, platform::CurrentFolder());
  for (std::size_t n = 0; n < std::size(kRecentFileCommands); ++n) {
    commands.Add(
        kRecentFileCommands[n], [this, n] { OpenRecentFile(n); }, [this, n] { return n < Files().size(); });
  }
}

void RecentFilesTool::Add(const std::string& path) {
  list_.Add(path, platform::CurrentFolder());
  Save();
}

void RecentFilesTool::Save() const {
  QSettings settings;
  // Goes up to the capacity, not the list's size, so that an entry left from a longer list is
  // removed: with three files, File4 goes.
  for (std::size_t n = 0; n < RecentFileList::kCapacity; ++n) {
    if (n < Files().size())
      settings.setValue(EntryKey(n), QString::fromStdString(Files()[n]));
    else
      settings.remove(EntryKey(n));
  }
  frame_.UpdateCommandStates();
}

int RecentFilesTool::OpenRecentFile(std::size_t index) {
  if (index >= Files().size()) return 0;
  // A copy, since Remove changes the list that holds the string and the message still needs it.
  const std::string path = Files()[index];
  if (platform::IsRegularFile(path)) return frame_.OpenChosenWorkspace(path);
  list_.Remove(path);
  Save();
  WorkspaceManager::TellMissingDocument(path);
  return 0;
}

void RecentFilesTool::UpdateMenuEntries(const std::map<uint16_t, QAction*>& actions) const {
  for (std::size_t n = 0; n < std::size(kRecentFileCommands); ++n) {
    const auto found = actions.find(kRecentFileCommands[n]);
    if (found == actions.end()) continue;
    QAction* entry = found->second;
    entry->setVisible(n < Files().size());
    if (n >= Files().size()) continue;
    entry->setText(QString::fromStdString(RecentFileList::MenuText(n, Files()[n])));
    entry->setToolTip(QString::fromStdString(Files()[n]));
  }
}
