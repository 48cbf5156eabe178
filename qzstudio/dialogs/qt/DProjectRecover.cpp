/*
 * Asks a yes-or-no question through links in rich text instead of buttons. A clicked link passes
 * through OnLinkActivated, which looks its name up in commands_ and sends the matching message to
 * the window stored there. That window is the dialog itself, so Send ends the run and recover_
 * keeps the answer.
 */
#include "qzstudio/dialogs/qt/DProjectRecover.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "qzstudio/dialogs/qt/PageWidgets.h"

namespace {

constexpr int kTemplate = 49;
// These two names must match the href values in kQuestion after "app:". If they differ, the lookup
// finds no command and the click does nothing.
constexpr const char* kRecoverLink = "WM_APP_PROJECTRECOVER";
constexpr const char* kLeaveLink = "WM_APP_PROJECTDONOTRECOVER";
constexpr const char* kAppScheme = "app:";

constexpr const char* kQuestion =
    "<center><font size=\"+8\" color=\"#ff9900\"><b>WARNING</b></font></center><br><br><br>"
    "<center>The previous software run seems to be failed<br>Probably a software crash has occourred<br><br><br>"
    "</center>"
    "<font size=\"+4\"><center>Would you try to recover your project?<br></center></font><br><br>"
    "<center><font size=\"+4\" color=\"#0000FF\"><a href=\"app:WM_APP_PROJECTRECOVER\">"
    "<u>Click here to recover your project</u></a><br></font><br>... or ...<br><br>"
    "<font size=\"+4\" color=\"#0000FF\"><a href=\"app:WM_APP_PROJECTDONOTRECOVER\"><u>Exit this Dialog</u></a><br>"
    "</font></center>";

}  // namespace

DProjectRecover::DProjectRecover(QWidget* parent) : kQC_DialogBase(kTemplate, parent), text_(new QLabel(this)) {
  setObjectName("DProjectRecover");
  setWindowTitle("@");
  setFixedSize(420, 400);
  AddControl(kIdGroup, MakeGroup(this, "@", QRect(8, 6, 404, 352)));
  text_->setGeometry(18, 26, 384, 324);
  text_->setTextFormat(Qt::RichText);
  text_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  text_->setWordWrap(true);
  AddControl(kIdText, text_);
  AddControl(2, MakeButton(this, "Cancel", QRect(332, 368, 80, 24), [this] { reject(); }));
  connect(text_, &QLabel::linkActivated, this, [this](const QString& link) { OnLinkActivated(link); });
}

int DProjectRecover::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(kTemplate);
  // A label doesn't normally paint its own background, so the fill must be on for the button
  // colour set below to show.
  text_->setAutoFillBackground(true);
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  text_->setPalette(palette);
  text_->setText(QString::fromLatin1(kQuestion));
  // Assigning the whole table, rather than appending to it, keeps a repeated initialisation from
  // sending a message twice for one click.
  commands_ = {{this, kMsgRecover, kRecoverLink}, {this, kMsgDoNotRecover, kLeaveLink}};
  return 1;
}

void DProjectRecover::OnLinkActivated(const QString& link) {
  if (!link.startsWith(kAppScheme)) return;
  // Drops the four characters of the scheme: "app:WM_APP_PROJECTRECOVER" becomes
  // "WM_APP_PROJECTRECOVER".
  const QString name = link.mid(static_cast<int>(std::char_traits<char>::length(kAppScheme)));
  for (const AppCommand& command : commands_) {
    if (name == command.name) command.window->Send(command.message, 0, 0);
  }
}

intptr_t DProjectRecover::Send(uint32_t message, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
  if (message == kMsgRecover) {
    // The answer is stored before accept, so it is in place once the modal run returns.
    recover_ = 1;
    accept();
  } else if (message == kMsgDoNotRecover) {
    reject();
  }
  return 0;
}
