// The Output pane at the bottom of the main frame: three tabs of text lines, "Build"
// (compiler messages and the toolchain's console output), "Debug" and "Find". Every
// tick of the frame timer pumps the compiler messages queued in the message centre
// and the output of the frame's child processes into the build tab. Double clicks
// and right-click menus on lines turn into go-to-source requests to the main frame.
// A line that names a workspace item is of the workspace open as it was written (its
// opening): once that workspace is closed, or another opened, the line may still be
// read but leads nowhere, and the status bar says why.
#pragma once

#include <QTabWidget>
#include <cstdint>
#include <functional>
#include <span>

#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/controls/qt/kQC_OutputWindow.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dockingpanes/DockingPane.h"

class kQC_Process;

inline constexpr int kOutputPaneId = 32791;
// What the status bar says for a line of a workspace that is no longer open.
inline constexpr const char* kLineOfClosedWorkspace =
    "This line was written for a workspace that is no longer open: it leads to no sheet";

// Tab text codes.
enum : int { kTabBuild = 300, kTabDebug = 301, kTabFind = 302 };
// Control ids of the tab control and its three windows.
enum : int { kOutputTabsId = 8000, kBuildWindowId = 8001, kFindWindowId = 8002, kDebugWindowId = 8003 };

class COutputWnd : public DockingPane, public OutputReceiver {
 public:
  explicit COutputWnd(QWidget* parent = nullptr);
  ~COutputWnd() override;

  // The child processes whose captured output the pump reads (the main frame's five slots).
  void SetProcessSlots(std::span<kQC_Process> processes) { processes_ = processes; }
  // Replaces how right-click menus run (tests answer a chosen command).
  void SetContextMenuRunner(ContextMenu::Runner runner) { menuRunner_ = std::move(runner); }

  void AddMessage(char kind, const char* text) override;
  // ClearBuildOutput on the UI thread; a caller on another thread waits for it.
  void ClearBuild() override;
  int ClearBuildOutput();
  int ClearDebugOutput();
  int ClearFindOutput();
  int ShowTab(int code);
  int ShowFindTab() { return ShowTab(kTabFind); }
  void AddFindResult(uint16_t item, const char* sheet, const char* component, const char* reference, int32_t x,
                     int32_t y);
  void AddFindOwnedResult(uint16_t item, const char* sheet, const char* component, const char* reference, int32_t x,
                          int32_t y);
  void AddFindCount(int32_t count);
  // Compiler messages and child output into the build tab; 1.
  int PumpMessages();
  void SetPaneHeight(int height);
  void UpdateFonts();

  kQC_OutputWindow& BuildWindow() { return *build_; }
  kQC_OutputWindow& DebugWindow() { return *debug_; }
  kQC_OutputWindow& FindWindow() { return *find_; }
  QTabWidget& Tabs() { return *tabs_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  kQC_OutputWindow* WindowOf(int id) const;
  void OnDoubleClick(const OutputWindowLine& line);
  // Posts the go-to-source message for the line, or says why its workspace's is gone.
  void GotoSource(uint32_t message, const OutputWindowLine& line);
  void OnRightClick(int windowId, int x, int y);
  int PumpCompilerMessages();
  int PumpProcessOutput();
  void AddFindLine(uint16_t item, const std::string& text, int32_t x, int32_t y);

  QTabWidget* tabs_;
  kQC_OutputWindow* build_;
  kQC_OutputWindow* find_;
  kQC_OutputWindow* debug_;
  std::span<kQC_Process> processes_;
  ContextMenu::Runner menuRunner_;
};
