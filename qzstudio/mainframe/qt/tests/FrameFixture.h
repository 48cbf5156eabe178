// The main frame in the test process: nothing of an earlier test's frame left (its
// clipboard and compiler messages), a private folder as the program folder, with a
// private copy of the build's data folder in its "data/" (config.xml naming the copy's
// folders, component.xml, the standard library, the boards and the samples), the
// user's config.xml made from it in its "settings/" and the user's documents folder
// in its "documents/"; message boxes answered OK and kept, the frame created, shown
// at 1000 x 760 and through its initialisation, and the trace lines its Output pane
// drops kept; a sample project of the build copied into the folder (the user's own)
// and opened; the port settings naming the controller's link program, as a stored
// config.xml names it. The frame can be closed as the user closes it and started
// again, as the program's next start. Shared by the frame's widget tests and its
// real-window programs. The tests reach the frame and its tools through it.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commons/os/dispatcher.h"
#include "commons/streams/clipboard.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/IdeGlobals.h"
#include "msgcenter/msgcenter.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtUiEvents.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "plclink/plclink.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/mainframe/qt/AutoTestTool.h"
#include "qzstudio/mainframe/qt/BackupTool.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/CqzstudioApp.h"
#include "qzstudio/mainframe/qt/DocumentsTool.h"
#include "qzstudio/mainframe/qt/HelpTool.h"
#include "qzstudio/mainframe/qt/PreviewTool.h"
#include "qzstudio/mainframe/qt/ProcessTool.h"
#include "qzstudio/mainframe/qt/ScriptsTool.h"
#include "qzstudio/mainframe/qt/SheetsTool.h"
#include "qzstudio/mainframe/qt/WorkspaceTool.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/PLCControlLayer.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace qztest {

using platform::testing::PumpFor;
using platform::testing::PumpUntil;

// Pumps the event loop until `window` is the application's active window. QTest's
// wait for an active window is met by a dialog as soon as its owner has the focus (a
// window counts as active through its transient parent), before the dialog's own
// activation has come: keys typed then reach the owner.
inline bool PumpUntilActive(const QWidget& window) {
  return PumpUntil([&window] { return QApplication::activeWindow() == &window; });
}

// The placed components of the sheet, in its order.
inline std::vector<const SchemaComponent*> ComponentsOf(SchemaEditor& sheet) {
  std::vector<const SchemaComponent*> components;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    if (const auto* component = dynamic_cast<const SchemaComponent*>(item->object)) components.push_back(component);
  }
  return components;
}

// The placed component of that symbol and reference (any reference: null), or null.
inline const SchemaComponent* FindComponent(SchemaEditor& sheet, const char* symbol, const char* reference) {
  for (const SchemaComponent* component : ComponentsOf(sheet)) {
    if (std::string(component->symbolName.GetSafeString()) == symbol &&
        (reference == nullptr || std::string(component->reference.GetSafeString()) == reference))
      return component;
  }
  return nullptr;
}

// Every file and folder below `folder` with its size and time of last write: two
// alike when nothing below was added, removed or written.
inline std::map<std::string, std::pair<std::uintmax_t, int64_t>> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, int64_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                    entry.last_write_time().time_since_epoch().count()};
  }
  return files;
}

// A private copy of the data folder the build made in `to` (a folder path ending in
// '/'): its config.xml naming the copy's folders where the build's names its own,
// component.xml, the standard library, the boards and the samples.
inline void CopyTheBuildsDataFolder(const std::string& to) {
  const std::filesystem::path built = QZ_DATA_DIR;
  std::filesystem::create_directory(to);
  for (const char* file : {"component.xml", "standard.slx"}) std::filesystem::copy_file(built / file, to + file);
  for (const char* folder : {"targets", "samples"})
    std::filesystem::copy(built / folder, to + folder, std::filesystem::copy_options::recursive);
  std::string config = ReadWholeFile((built / "config.xml").string());
  const std::string named = built.string() + "/";
  for (std::size_t at = config.find(named); at != std::string::npos; at = config.find(named, at + to.size()))
    config.replace(at, named.size(), to);
  WriteWholeFile(to + "config.xml", config);
}

// A user's own folders below the test's folder, for the program's starts while it
// lives: the settings, state and cache folders, and the documents folder.
struct UserFoldersOfATest {
  explicit UserFoldersOfATest(const std::string& root)
      : config("XDG_CONFIG_HOME", root + "user/config"),
        state("XDG_STATE_HOME", root + "user/state"),
        cache("XDG_CACHE_HOME", root + "user/cache"),
        documents("XDG_DOCUMENTS_DIR", root + "user/documents") {}
  ScopedEnvironment config, state, cache, documents;
};

// Between the frame and its Output pane: keeps the trace lines the pane drops. The
// UI, build and live-control threads all trace, so the lines are kept under a lock.
class TraceRecorder : public OutputReceiver {
 public:
  explicit TraceRecorder(OutputReceiver* pane) : pane_(pane) {}
  void AddMessage(char kind, const char* text) override {
    if (pane_ != nullptr) pane_->AddMessage(kind, text);
  }
  void AddTraceLine(char, const char* text) override {
    const std::lock_guard lock(mutex_);
    traces_.emplace_back(text);
  }
  int Count(const std::string& line) const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(traces_.begin(), traces_.end(), line));
  }
  std::vector<std::string> Lines() const {
    const std::lock_guard lock(mutex_);
    return traces_;
  }

 private:
  OutputReceiver* pane_;
  mutable std::mutex mutex_;
  std::vector<std::string> traces_;
};

class FrameFixture {
 public:
  FrameFixture() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder_.path() + "settings"));
    CqzstudioApp::NameApplication();
    CopyTheBuildsDataFolder(data_);
    SetApplicationFolders(folder_.path().c_str(), data_.c_str(), (folder_.path() + "settings/").c_str());
    ForgetEarlierFrames();
    // Waits for the workers pump the frame's messages, as the program's do.
    platform::InstallQtUiEventsHook();
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
    StartFrame();
  }
  ~FrameFixture() {
    DeleteFrame();
    platform::SetMessageHandler(previous_);
  }
  FrameFixture(const FrameFixture&) = delete;
  FrameFixture& operator=(const FrameFixture&) = delete;

 protected:
  // Nothing an earlier test's frame left in the process shows in this one: the
  // clipboard (so Paste is offered only for what this test copies) and the compiler
  // messages the Output pane had not taken yet are emptied.
  static void ForgetEarlierFrames() {
    platform::Clipboard& clipboard = platform::SystemClipboard();
    if (clipboard.Open()) {
      clipboard.Empty();
      clipboard.Close();
    }
    GetClipboardTransfer().ReadHeader();
    CompilerMessageClear();
  }

  // A frame created on the fixture's folders, shown and through its initialisation, as
  // the program starts it.
  void StartFrame() {
    // The last frame of the process shut the dispatcher down as it went.
    if (GetDispatcher().IsShutDown()) GetDispatcher().Create(Dispatcher::kDefaultCapacity);
    frame_ = new CMainFrame();
    created_ = frame_->OnCreate({folder_.path() + "veltrona.dat", folder_.path(), data_});
    trace_ = std::make_unique<TraceRecorder>(frame_->GetOutputPane());
    SetOutputWnd(trace_.get());
    frame_->resize(1000, 760);
    frame_->show();
    initialised_ = PumpUntil([this] { return trace_->Count("OnIDEInitComplete\n") == 1; });
  }
  // The frame closed as the user closes it (the settings saved) and gone; the next
  // start of the program is StartFrame.
  void CloseFrame() {
    frame_->close();
    DeleteFrame();
    // The next program starts with the built-in settings.
    GetIDEConfiguration() = IDEConfiguration();
  }
  void DeleteFrame() {
    if (frame_ == nullptr) return;
    // The pane takes the Output back and lets it go as it is destroyed, so that a
    // thread tracing later finds none rather than the recorder about to go.
    SetOutputWnd(frame_->GetOutputPane());
    delete frame_;
    frame_ = nullptr;
  }
  // After a run on the controller: the workspace closed unsaved (the next test's frame
  // finds none open), the live-control thread stopped, the link disconnected and the
  // request layer and running processes cleared, as at the program's start.
  void CloseWorkspaceAndGoOffline() {
    const platform::MessageHandler fixture =
        platform::SetMessageHandler([](const std::string&, const std::string&, platform::MessageButtons,
                                       platform::MessageIcon) { return int{platform::kAnswerNo}; });
    frame_->FindAction(kCmdCloseWorkspace)->trigger();
    platform::SetMessageHandler(fixture);
    StopLiveControlThread();
    PLCControl_Disconnect();
    SetPlcRequestLayer(nullptr);
    RunningProcessMask_Set(0);
  }
  // The sheet view of a document the frame shows.
  SchemaEditorView& ViewOf(QZ3BaseDoc* document) const {
    return static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(document))->GetView();
  }
  // The text of the Output pane's Build tab.
  std::string OutputText() const { return frame_->GetOutputPane()->BuildWindow().GetAllText(); }
  // The user's config.xml, which the frame reads at its start and writes.
  std::string UserConfigPath() const { return folder_.path() + "settings/config.xml"; }
  // The sample's folder copied into the private folder and its workspace opened;
  // the workspace file's path, empty when it did not open.
  std::string OpenSample(const char* name) {
    const std::string workspace = CopySample(name);
    return frame_->OpenWorkspace(workspace) ? workspace : std::string();
  }
  // The port settings naming the controller's link program at that loopback UDP port,
  // and the controller layer installed, as at start-up.
  static void UseLinkController(uint16_t port) {
    constexpr uint32_t kLoopback = 0x7F000001;
    CommSection& comm = GetIDEConfiguration().comm;
    comm.portType = plclink::kPortUdp;
    comm.lanAddress = kLoopback;
    comm.lanPort = port;
    InstallPLCControlLayer();
  }
  // The file's time set to a fixed one (14/12/2026 09:30), for the pictures that tell it.
  static void SetFixedFileTime(const std::string& path) {
    using namespace std::chrono;
    const sys_seconds stamp = sys_days{year{2026} / 12 / 14} + hours{9} + minutes{30};
    std::filesystem::last_write_time(path, file_clock::from_sys(stamp));
  }
  // The sample's folder copied into the private folder (a file copied before is kept
  // as it is); its workspace file's path.
  std::string CopySample(const char* name) {
    const std::filesystem::path from = std::filesystem::path(QZ_DATA_DIR) / "samples" / name;
    const std::filesystem::path to = std::filesystem::path(folder_.path()) / name;
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    return (to / (std::string(name) + ".qzw")).string();
  }

  TempFolder folder_;
  // The data folder the root file would name.
  const std::string data_ = folder_.path() + "data/";
  // Where the user's copies of the samples go (UserCopies), this frame's own.
  const ScopedEnvironment documents_{"XDG_DOCUMENTS_DIR", folder_.path() + "documents"};
  std::vector<std::string> shown_;
  platform::MessageHandler previous_;
  CMainFrame* frame_ = nullptr;
  int created_ = -1;  // OnCreate's answer
  bool initialised_ = false;
  std::unique_ptr<TraceRecorder> trace_;
};

}  // namespace qztest
