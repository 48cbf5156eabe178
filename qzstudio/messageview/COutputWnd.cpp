/*
 * Feeds three line windows and turns mouse actions on their lines into requests to the main frame.
 * Text comes in through AddMessage, the AddFind calls and PumpMessages. Input comes back as posted
 * messages: event() unpacks them, OnDoubleClick or OnRightClick picks the action, and GotoSource
 * either posts the request or shows a status tip. Lines that name an item are stamped with the
 * workspace opening current when they were added, which GotoSource compares with the present one.
 */
#include "qzstudio/messageview/COutputWnd.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTabBar>
#include <memory>

#include "commons/os/kqprcs.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtUiThread.h"
#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kLineLimit = 1024;  // a child's line: at most 1023 characters
constexpr int kTerminalFont = 20;

// Menu kinds and chosen codes of the three windows' right-click menus.
enum : int { kMenuBuild = 1, kMenuFind = 13, kMenuDebug = 17 };
enum : int {
  kChooseClearBuild = 1,
  kChooseHelp = 7,
  kChooseGotoError = 8,
  kChooseClearFind = 9,
  kChooseGotoOccurrence = 10,
  kChooseClearDebug = 11,
  kChooseCopy = 12,
};

// The 16-pixel images of the icon strip, white left out.
std::vector<platform::Bitmap> IconImages() {
  return platform::SplitStrip(LoadBitmapResource(kBitmapOutputIcons), kIconSize);
}

// The tab texts by their text codes (the UI-text table has none for them).
QString TabText(int code) {
  // The order must follow the tab codes: 302 - 300 gives index 2, "Find". The index is not
  // range-checked, so callers pass one of the three codes.
  static constexpr const char* kTexts[] = {"Build", "Debug", "Find"};
  return QString::fromLatin1(kTexts[code - kTabBuild]);
}

// An empty string counts too, while " \n" does not, since a blank is text here.
bool IsOnlyLineEnd(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text != '\n' && *text != '\r') return false;
  }
  return true;
}

// Puts y in the high and x in the low 16 bits: 164,68 becomes (68 << 16) | 164 = 4456612. Without
// the mask a negative x would overwrite the y half.
intptr_t PackPoint(int32_t x, int32_t y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF));
}

// The opening of the workspace open now, which the lines naming its items are of.
uint32_t OpenWorkspace() { return GetWorkspaceManager().GetOpening(); }

// True when the line names an item of a workspace that is no longer open: closed, or
// another opened since it was written. Its item id names another item there, or none.
bool OfAnotherWorkspace(const OutputWindowLine& line) {
  // Sheet 0 names no item, so such a line passes. An item line stamped 0 is refused outright, even
  // if the present opening were 0 as well.
  return line.sheet != 0 && (line.workspace == 0 || line.workspace != OpenWorkspace());
}

}  // namespace

// Members are initialised in the header's declaration order, so tabs_ must stay declared ahead of
// the windows that take it as parent.
COutputWnd::COutputWnd(QWidget* parent)
    : DockingPane("Output", parent),
      tabs_(new QTabWidget(this)),
      build_(new kQC_OutputWindow(tabs_, kBuildWindowId)),
      find_(new kQC_OutputWindow(tabs_, kFindWindowId)),
      debug_(new kQC_OutputWindow(tabs_, kDebugWindowId)) {
  setObjectName("Output");
  tabs_->setObjectName("OutputTabs");
  tabs_->setTabPosition(QTabWidget::South);
  tabs_->setDocumentMode(true);
  // The user can drag tabs, so an index does not identify a tab; ShowTab and OnDoubleClick go by
  // widget pointer instead.
  tabs_->tabBar()->setMovable(true);
  const std::vector<platform::Bitmap> icons = IconImages();
  for (kQC_OutputWindow* window : {build_, find_, debug_}) {
    window->SetImages(icons);
    window->SetIconMetrics(kIconSize, kIconSize, 4);
    window->SetOwnerWindow(this);
  }
  UpdateFonts();
  tabs_->addTab(build_, TabText(kTabBuild));
  tabs_->addTab(debug_, TabText(kTabDebug));
  tabs_->addTab(find_, TabText(kTabFind));
  setWidget(tabs_);
}

COutputWnd::~COutputWnd() {
  // Only unregisters itself: if another pane has been registered since, that one stays.
  if (GetOutputWnd() == this) SetOutputWnd(nullptr);
  for (kQC_OutputWindow* window : {build_, find_, debug_}) window->Clear();
}

void COutputWnd::AddMessage(char kind, const char* text) {
  OutputLineAttributes attributes;
  attributes.kind = kind;
  build_->AddText(text != nullptr ? text : "", attributes);
}

void COutputWnd::ClearBuild() {
  platform::RunOnUiThread([this] { ClearBuildOutput(); });
}

int COutputWnd::ClearBuildOutput() {
  build_->Clear();
  return 1;
}

int COutputWnd::ClearDebugOutput() {
  debug_->Clear();
  return 1;
}

int COutputWnd::ClearFindOutput() {
  find_->Clear();
  return 1;
}

// The array follows the tab codes, not the window ids, which put Find before Debug. Code 301
// selects windows[1], the Debug window; a code such as 999 keeps the current tab, and the result
// is 1 either way.
int COutputWnd::ShowTab(int code) {
  kQC_OutputWindow* const windows[] = {build_, debug_, find_};
  if (code >= kTabBuild && code <= kTabFind) tabs_->setCurrentWidget(windows[code - kTabBuild]);
  return 1;
}

void COutputWnd::AddFindLine(uint16_t item, const std::string& text, int32_t x, int32_t y) {
  OutputLineAttributes attributes;
  attributes.kind = 'F';
  attributes.sheet = item;
  attributes.x = x;
  attributes.y = y;
  // Stamped at writing time, as item ids are reused by the next workspace and the id alone could
  // not tell them apart later.
  attributes.workspace = OpenWorkspace();
  find_->AddText(text, attributes);
}

// The text names the reference before the component, the reverse of the parameters: ("Main",
// "TON", "K1") reads "found reference K1 in component TON".
void COutputWnd::AddFindResult(uint16_t item, const char* sheet, const char* component, const char* reference,
                               int32_t x, int32_t y) {
  AddFindLine(item,
              platform::Format("Sheet %s, found reference %s in component %s at coord %d,%d\n", sheet, reference,
                               component, x, y),
              x, y);
}

void COutputWnd::AddFindOwnedResult(uint16_t item, const char* sheet, const char* component, const char* reference,
                                    int32_t x, int32_t y) {
  AddFindLine(item,
              platform::Format("Sheet %s, Found reference %s owned by component %s at coord %d,%d\n", sheet, reference,
                               component, x, y),
              x, y);
}

void COutputWnd::AddFindCount(int32_t count) {
  OutputLineAttributes attributes;
  // Kind 'M' keeps the count line from acting as a hit: double clicks and the find menu look for
  // 'F'.
  attributes.kind = 'M';
  find_->AddText(platform::Format("%d occurrence(s) have been found\n", count), attributes);
}

int COutputWnd::PumpCompilerMessages() {
  // Taken off the queue in one step: the build thread clears the queue as a build starts.
  int moved = 0;
  // Read once, so all messages moved in this pass carry the same opening: the one current at the
  // pump, not at the moment they were queued.
  const uint32_t workspace = OpenWorkspace();
  for (CompilerMessageItem item; CompilerMessageTakeFirst(&item) != 0; ++moved) build_->AddMessage(item, workspace);
  return moved;
}

int COutputWnd::PumpProcessOutput() {
  int moved = 0;
  char line[kLineLimit];
  OutputLineAttributes attributes;
  attributes.kind = 'M';
  for (kQC_Process& process : processes_) {
    // Drains each process until it has no line to give. Blank lines are neither shown nor counted,
    // so "as: one\n\n\ntwo\r\n" adds two lines.
    while (process.ReadLine(line, sizeof line) != nullptr) {
      if (IsOnlyLineEnd(line)) continue;
      build_->AddText(line, attributes);
      ++moved;
    }
  }
  return moved;
}

int COutputWnd::PumpMessages() {
  // C++ leaves open which operand runs first, so nothing may rely on compiler messages landing
  // ahead of child output within a tick. The sum only decides whether to repaint.
  const int moved = PumpCompilerMessages() + PumpProcessOutput();
  if (moved > 0) update();
  return 1;
}

void COutputWnd::SetPaneHeight(int height) { resize(width(), height); }

void COutputWnd::UpdateFonts() { debug_->SetFont(GetIdeFont(kTerminalFont)); }

kQC_OutputWindow* COutputWnd::WindowOf(int id) const {
  if (id == kBuildWindowId) return build_;
  if (id == kFindWindowId) return find_;
  if (id == kDebugWindowId) return debug_;
  return nullptr;
}

void COutputWnd::OnDoubleClick(const OutputWindowLine& line) {
  // The message carries no window id, so the visible tab decides. In Build a line of whatever kind
  // is followed, in Find only a hit, in Debug none.
  const QWidget* current = tabs_->currentWidget();
  if (current == build_) GotoSource(USERMSG_GOTO_SOURCE, line);
  if (current == find_ && line.kind == 'F') GotoSource(USERMSG_GOTO_SOURCE_IF_OPEN, line);
}

void COutputWnd::GotoSource(uint32_t message, const OutputWindowLine& line) {
  if (OfAnotherWorkspace(line)) {
    // Shown where the commands' prompts show, on the main frame's status bar.
    QStatusTipEvent tip(QString::fromLatin1(kLineOfClosedWorkspace));
    // sendEvent delivers before it returns, which is why the tip can live on the stack; a posted
    // event would have to be on the heap.
    QCoreApplication::sendEvent(parentWidget() != nullptr ? parentWidget() : this, &tip);
    return;
  }
  PostMessageToMainFrame(message, line.sheet, PackPoint(line.x, line.y));
}

void COutputWnd::OnRightClick(int windowId, int x, int y) {
  kQC_OutputWindow* window = WindowOf(windowId);
  if (window == nullptr) return;
  const int32_t index = window->LineAt(y);
  // This is a copy, so a go-to choice still uses the clicked line if the window's lines change
  // while the menu is up. Below the last line it is empty and the flags stay kMenuNoLine.
  const std::optional<OutputWindowLine> line = window->GetLine(index);
  uint32_t flags = kMenuNoLine;
  int kind = windowId == kBuildWindowId ? kMenuBuild : windowId == kFindWindowId ? kMenuFind : kMenuDebug;
  if (line && windowId == kBuildWindowId) {
    const bool problem = line->kind == 'E' || line->kind == 'W';
    // Both coordinates must be non-zero to offer the jump: an 'E' line at 0,9 gets kMenuErrorLine
    // alone, which leaves "Go to error" disabled.
    flags = (problem ? uint32_t{kMenuErrorLine} : 0u) |
            (problem && line->x != 0 && line->y != 0 ? uint32_t{kMenuSourcePosition} : 0u);
  } else if (line) {
    flags = line->kind == 'F' ? uint32_t{kMenuFindHit} : 0u;
  }
  const QPoint at = window->mapToGlobal(QPoint(x, y));
  ContextMenu menu(menuRunner_);
  // The chosen codes differ between the three menus, so one switch serves them all.
  switch (menu.Show(kind, at.x(), at.y(), this, flags)) {
    case kChooseClearBuild: ClearBuildOutput(); break;
    case kChooseGotoError:
      if (line) GotoSource(USERMSG_GOTO_SOURCE, *line);
      break;
    case kChooseCopy: window->CopyAllToClipboard(); break;
    case kChooseClearFind: ClearFindOutput(); break;
    case kChooseGotoOccurrence:
      if (line) GotoSource(USERMSG_GOTO_SOURCE_IF_OPEN, *line);
      break;
    case kChooseClearDebug: ClearDebugOutput(); break;
    default:  // "Go to help" and a dismissed menu do nothing
      break;
  }
}

bool COutputWnd::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return DockingPane::event(event);
  const platform::PostedMessage& message = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (message.message == USERMSG_OUTPUT_DBLCLK) {
    // The sender allocated the line with new and gave it up with the message; the unique_ptr frees
    // it on leaving the block.
    const std::unique_ptr<OutputWindowLine> line(reinterpret_cast<OutputWindowLine*>(message.lParam));
    if (line) OnDoubleClick(*line);
  } else if (message.message == USERMSG_CONTROL_NOTIFY) {
    // Each coordinate travels in 16 bits, and the int16_t casts bring back its sign: 5 | (250 <<
    // 16) gives x 5, y 250.
    OnRightClick(static_cast<int>(message.wParam), static_cast<int16_t>(message.lParam & 0xFFFF),
                 static_cast<int16_t>((message.lParam >> 16) & 0xFFFF));
  }
  return true;
}

// The pane's own right button is taken, so no pane menu of the framework shows.
void COutputWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->accept();
  DockingPane::mousePressEvent(event);
}

void COutputWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->accept();
  DockingPane::mouseReleaseEvent(event);
}
