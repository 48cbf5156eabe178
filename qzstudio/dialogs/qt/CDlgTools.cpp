/*
 * Edits several external tools through one set of controls that holds a single tool at a time.
 * ShowTool copies a tool into the controls and StoreTool copies the controls back, so StoreTool
 * must run before the current index changes or the tools are saved. OnInitDialog loads the tools
 * from the archive, and accept writes them back. In between, tools_ is a working copy, which is
 * why Cancel leaves the archive as it was. SetArchive has to come before OnInitDialog; with a null
 * archive the dialog still runs but loads and saves nothing.
 */
#include "qzstudio/dialogs/qt/CDlgTools.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <string>

#include "commons/archive/ArchivePlus.h"
#include "commons/text/TrimText.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/FileChooser.h"

namespace {

constexpr int kTextLimit = 512;
constexpr int kEnvironmentLimit = 1024;
// The command browser's file types: commands here are programs and shell scripts.
constexpr const char* kCommandFilter = "All Files (*)|*|Shell Scripts (*.sh)|*.sh||";

struct Tip {
  int id;
  const char* text;
};
// OnInitDialog looks up each id with GetControl, so an entry here needs a control that the
// constructor has registered.
constexpr Tip kTips[] = {
    {CDlgTools::kIdTool, "Select here the tool you want to modify"},
    {CDlgTools::kIdWorkingFolder, "During execution of the tool this path become the working folder"},
    {CDlgTools::kIdBrowseFolder, "Push this button to select the working folder"},
    {CDlgTools::kIdCommand, "Enter here the command line (Executable file)"},
    {CDlgTools::kIdBrowseCommand, "Push this button to browse an executable file"},
    {CDlgTools::kIdArguments, "Enter here the arguments for the executable file"},
    {CDlgTools::kIdEnvironment, "Use this space to enter the enviroment variables ( MYVAR=xxx )"},
    {CDlgTools::kIdDefaultConsole, "Enabling this option will redirect the output to the default program console"},
    {CDlgTools::kIdVirtualConsole, "Enabling this option will redirect the standard output to the virtual console"},
    {CDlgTools::kIdLaunchAndForget,
     "When this options is selected the process will run asyncronously respect to main application"},
    {CDlgTools::kIdWait,
     "When this option is selected the main application will wait for the termination of the child process"},
    {CDlgTools::kIdTimeout,
     "This value define how many seconds the system waits before declare a TIME-OUT condiction for the child process"},
    {CDlgTools::kIdTimeoutSpin, "Use this control to change the number of seconds for the child process TIME-OUT"},
};

// Radio buttons with the same parent exclude each other in Qt, so the parent decides the group.
// The two group boxes keep the activation mode and the console mode independent.
QRadioButton* MakeRadio(QWidget* parent, const char* text, const QRect& rect) {
  auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
  radio->setGeometry(rect);
  return radio;
}

}  // namespace

CDlgTools::CDlgTools(QWidget* parent) : kQC_DialogBase(38, parent) {
  setObjectName("CDlgTools");
  setWindowTitle("Tools");
  setFixedSize(520, 420);
  MakeLabel(this, "Current selected tool", QRect(10, 12, 140, 20));
  auto* tool = new QComboBox(this);
  tool->setGeometry(160, 10, 150, 24);
  // The names count from 1 but the indexes from 0: "Tool 1" is tools_[0].
  for (int i = 1; i <= UserTools::kCount; ++i) tool->addItem(QString("Tool %1").arg(i));
  AddControl(kIdTool, tool);

  // The edit sits 18 pixels below its label: top 44 puts it at 62. The browse button beside it
  // starts at 61 and is 2 pixels taller, so both share a middle line.
  const auto edit = [this](int id, const char* label, int top) {
    MakeLabel(this, label, QRect(10, top, 200, 18));
    auto* e = new QLineEdit(this);
    e->setGeometry(10, top + 18, 460, 22);
    AddControl(id, e);
  };
  edit(kIdWorkingFolder, "Working folder", 44);
  AddControl(kIdBrowseFolder, MakeButton(this, "...", QRect(476, 61, 34, 24), [this] { OnBrowseFolder(); }));
  edit(kIdCommand, "Command", 88);
  AddControl(kIdBrowseCommand, MakeButton(this, "...", QRect(476, 105, 34, 24), [this] { OnBrowseCommand(); }));
  edit(kIdArguments, "Arguments", 132);

  QGroupBox* activation = MakeGroup(this, " Process activation mode ", QRect(10, 180, 220, 110));
  AddControl(kIdLaunchAndForget, MakeRadio(activation, "Launch and forget", QRect(10, 20, 200, 20)));
  auto* wait = MakeRadio(activation, "Wait until process ends", QRect(10, 44, 200, 20));
  AddControl(kIdWait, wait);
  MakeLabel(activation, "Timeout (Sec)", QRect(10, 74, 90, 20));
  kQC_SpinCtrl* spin = MakeSpinEdit(activation, *this, kIdTimeout, kIdTimeoutSpin, QRect(104, 72, 60, 22));
  spin->SetRange(UserTools::kMaxTimeout, UserTools::kMinTimeout, 1);
  spin->SetDecimals(0);
  // The time-out applies only when waiting. The signal toggled also fires when the other button
  // takes the check away, so this one connection covers both directions.
  connect(wait, &QRadioButton::toggled, this, [this](bool on) {
    EnableControl(kIdTimeout, on ? 1 : 0);
    EnableControl(kIdTimeoutSpin, on ? 1 : 0);
  });

  QGroupBox* console = MakeGroup(this, " Console screen mode ", QRect(240, 180, 270, 110));
  AddControl(kIdDefaultConsole, MakeRadio(console, "Default console (Command prompt)", QRect(10, 20, 250, 20)));
  AddControl(kIdVirtualConsole, MakeRadio(console, "Redirect to virtual console", QRect(10, 44, 250, 20)));

  MakeLabel(this, "Enviroment", QRect(10, 296, 200, 18));
  auto* environment = new QPlainTextEdit(this);
  environment->setGeometry(10, 314, 500, 64);
  AddControl(kIdEnvironment, environment);

  AddControl(2, MakeButton(this, "Cancel", QRect(344, 388, 80, 24), [this] { reject(); }));
  QPushButton* ok = MakeButton(this, "OK", QRect(430, 388, 80, 24), [this] { accept(); });
  ok->setDefault(true);
  AddControl(1, ok);
  // Connected after the items are added, because adding the first item to an empty combo box
  // already changes its index.
  connect(tool, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelectTool(index); });
}

int CDlgTools::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  for (const int id : {kIdWorkingFolder, kIdCommand, kIdArguments}) SetControlTextLimit(id, kTextLimit);
  SetControlTextLimit(kIdEnvironment, kEnvironmentLimit);
  SetComboSelection(kIdTool, current_);
  for (const Tip& tip : kTips) AddToolTip(GetControl(tip.id), tip.text);
  // The tools must be loaded before ShowTool, which fills the controls from tools_.
  if (archive_ != nullptr) tools_.Load(*archive_);
  ShowTool(current_);
  // Set last: until the controls hold the current tool, a selection signal would make StoreTool
  // overwrite that tool with whatever they contain.
  loaded_ = true;
  return 1;
}

void CDlgTools::ShowTool(int index) {
  const UserTool& tool = tools_[index];
  SetControlText(kIdWorkingFolder, tool.workingFolder.c_str());
  SetControlText(kIdCommand, tool.command.c_str());
  SetControlText(kIdArguments, tool.arguments.c_str());
  SetControlText(kIdEnvironment, tool.environment.c_str());
  SetCheck(kIdVirtualConsole, tool.redirect);
  // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group;
  // checking its partner is what clears it. With redirect 0, this line moves the check to the
  // default console.
  SetCheck(kIdDefaultConsole, tool.redirect == 0 ? 1 : 0);
  SetCheck(kIdWait, tool.wait);
  SetCheck(kIdLaunchAndForget, tool.wait == 0 ? 1 : 0);
  // Needed besides the toggled connection, which stays silent when the state does not change, as
  // on the first display of a tool that does not wait.
  EnableControl(kIdTimeout, tool.wait);
  EnableControl(kIdTimeoutSpin, tool.wait);
  SetControlText(kIdTimeout, std::to_string(tool.timeout).c_str());
}

void CDlgTools::StoreTool(int index) {
  UserTool& tool = tools_[index];
  std::string text;
  // Pairs each edit with the member it fills, so the four texts share one read and trim step.
  for (const auto& [id, field] :
       {std::pair{kIdWorkingFolder, &UserTool::workingFolder}, std::pair{kIdCommand, &UserTool::command},
        std::pair{kIdArguments, &UserTool::arguments}, std::pair{kIdEnvironment, &UserTool::environment}}) {
    GetControlText(id, text);
    tool.*field = TrimText(text, kWhiteSpace);
  }
  // Both flags are read from the button that means 0: Default console checked gives redirect 0,
  // and Launch and forget checked gives wait 0. Otherwise the flag is 1.
  tool.redirect = GetCheck(kIdDefaultConsole) == 0 ? 1 : 0;
  tool.wait = GetCheck(kIdLaunchAndForget) == 0 ? 1 : 0;
  GetControlText(kIdTimeout, text);
  tool.timeout = UserTools::TimeoutFromText(text);
  // Puts the converted number back, so the box shows the value that was stored rather than the
  // text typed.
  SetControlText(kIdTimeout, std::to_string(tool.timeout).c_str());
}

void CDlgTools::OnSelectTool(int index) {
  // Qt reports index -1 when a combo box has no selection, and that must not reach tools_.
  if (!loaded_ || index < 0 || index >= UserTools::kCount) return;
  // The order matters: the controls still hold the old tool, so they are stored under the old
  // index before it moves on.
  StoreTool(current_);
  current_ = index;
  ShowTool(current_);
}

void CDlgTools::OnBrowseFolder() {
  FileChooserRequest request;
  request.chooseFolder = true;
  request.caption = "Working Folder of the Tool";
  request.folder = tools_[current_].workingFolder;
  const std::optional<std::string> chosen = ChooseFile(this, request);
  if (!chosen) return;
  tools_[current_].workingFolder = *chosen;
  // The edit has to follow the tool, since the next StoreTool reads the edit and would undo the
  // choice. Calling ShowTool instead would discard text typed in the other controls but not yet
  // stored.
  SetControlText(kIdWorkingFolder, chosen->c_str());
}

void CDlgTools::OnBrowseCommand() {
  FileChooserRequest request = FileChooserRequest::Make(false, "Command of the Tool", kCommandFilter);
  request.fileName = tools_[current_].command;
  const std::optional<std::string> chosen = ChooseFile(this, request);
  if (!chosen) return;
  // As with the folder, both the tool and its edit take the path; a cancelled chooser changes
  // neither.
  tools_[current_].command = *chosen;
  SetControlText(kIdCommand, chosen->c_str());
}

void CDlgTools::accept() {
  // The shown tool's latest edits exist only in the controls, so they are stored before saving.
  // The other tools were stored when the selection left them.
  StoreTool(current_);
  if (archive_ != nullptr) tools_.Save(*archive_);
  kQC_DialogBase::accept();
}
