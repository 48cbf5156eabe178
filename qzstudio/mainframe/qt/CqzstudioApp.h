// The IDE's application object: refuses a second instance, shows the splash,
// registers the document templates, finds the program and data folders through the
// root file, creates the main frame and carries out the command line. At exit it
// releases the IDE's global data.
#pragma once

#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/QtClipboard.h"
#include "qzstudio/mainframe/RootFile.h"

class CMainFrame;
struct ShellCommandLine;
class CSplashScreenEx;

// A registered kind of document: its resource id, document name and document
// string; `create` makes an empty document and is empty while the document class
// is not part of the program.
struct DocumentTemplate {
  uint16_t id = 0;
  const char* name = nullptr;
  const char* documentString = nullptr;
  std::function<int()> create;
};

class CqzstudioApp {
 public:
  static constexpr int kTemplateSlots = 4;

  CqzstudioApp();
  ~CqzstudioApp();

  // The organisation and program names the settings store is kept under. The windows'
  // titles are their own texts.
  static void NameApplication();

  // The start-up; true when the main window is shown. `arguments` without the
  // program name (ShellCommandLine): none, a document path (one that names no file
  // is told in a box, and the start goes on without it), "--screenshot FILE" (a run
  // whose message boxes go to stderr with their default answer), or "--simulator
  // PROGRAM" (the simulated controller started once the configuration is read, and
  // told on stdout and in the Output pane). A refused start says why on stderr, and in
  // a box when a screen is visible.
  bool InitInstance(const QStringList& arguments, const std::string& executableFolder);
  // At the end of the message loop (the simulated controller ends with the frame,
  // after its threads); the program's exit code.
  int ExitInstance();

  // Opens an empty document of the template with that id and name; 1 in every case.
  int NewDocumentFromTemplate(uint16_t id);
  const std::array<DocumentTemplate, kTemplateSlots>& GetTemplates() const { return templates_; }
  const RootFileFolders& GetFolders() const { return folders_; }
  CMainFrame* GetFrame() const { return frame_.get(); }

  // Replaces where the root file is looked for (tests).
  void SetRootFileCandidates(std::vector<std::string> candidates) { candidates_ = std::move(candidates); }

 private:
  // The toolkit's message boxes, beeps, event pump and clipboard.
  void InstallHooks();
  // The diagnostic log behind RaiseError and LOG lines (corelog.txt, message boxes,
  // the build tab).
  static void InstallDiagnosticLog();
  // The online control's request layer over the controller link.
  static void InstallOnlineControl();
  // The settings store's lock file that a killed start left: empty (killed between
  // making it and naming its owner in it) or naming a process that has ended. The
  // store would wait for it until it is 30 s old; it is removed before the store is used.
  static void RemoveAbandonedSettingsLock();
  void RegisterTemplates();
  int LocateRootFile(const std::string& executableFolder);
  bool ProcessShellCommand(const ShellCommandLine& line);
  // Whether a person can see the program's boxes: not when picturing the window, nor
  // on a virtual screen (the offscreen platform, or one a start script marks).
  bool ScreenVisible() const;
  // Tells why the start ends: on stderr, and in a box unless `boxShown` or no screen is visible.
  void RefuseStart(const std::string& why, bool boxShown = false);
  // Starts the frame's simulated controller that `program` runs, unless the
  // configuration names a controller; tells what was done on stdout too.
  void StartSimulatedController(const std::string& program);

  platform::QtClipboard clipboard_;
  std::array<DocumentTemplate, kTemplateSlots> templates_;
  RootFileFolders folders_;
  std::vector<std::string> candidates_;
  std::unique_ptr<CMainFrame> frame_;
  bool unattended_ = false;
  QPointer<CSplashScreenEx> splash_;
};
