/*
 * Sends the first page and each clicked local link through ShowPage, which looks for the file
 * before the browser loads it, so a bad link leaves the reader on the same page. FollowLink sorts
 * links into local pages and outside addresses, and Tell writes or clears the line under the page.
 * Back, Forward and Contents work on the browser's own history.
 */
#include "qzstudio/mainframe/qt/HelpWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/File.h"

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 640;
constexpr const char* kUntitled = "Help";

}  // namespace

HelpWindow::HelpWindow(QWidget* frame) : QWidget(frame, Qt::Window) {
  setObjectName("HelpWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* bar = new QToolBar(this);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpBrowser");
  // Without this the browser would follow a click itself, before FollowLink could check the file;
  // anchorClicked still comes.
  browser_->setOpenLinks(false);
  status_ = new QLabel(this);
  status_->setObjectName("HelpStatus");
  status_->hide();
  QAction* back = bar->addAction("Back", browser_, &QTextBrowser::backward);
  QAction* forward = bar->addAction("Forward", browser_, &QTextBrowser::forward);
  bar->addAction("Contents", browser_, &QTextBrowser::home);
  // The signals connected below report later changes, so both start disabled while there is no
  // history.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? kUntitled : title);
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(browser_, 1);
  layout->addWidget(status_);
  resize(kWidth, kHeight);
}

bool HelpWindow::ShowPage(const QUrl& page) {
  // toLocalFile drops the anchor: for page.htm#set the test is on page.htm, while setSource gets
  // the whole address and can scroll.
  if (!platform::IsRegularFile(page.toLocalFile().toStdString())) {
    Tell(QString("The help page %1 is missing.").arg(page.toLocalFile()));
    return false;
  }
  Tell({});
  browser_->setSource(page);
  return true;
}

void HelpWindow::FollowLink(const QUrl& link) {
  // A relative link is read against the current page: t.htm on /help/a.htm gives /help/t.htm, and
  // #set alone stays on a.htm.
  const QUrl target = browser_->source().resolved(link);
  if (target.isLocalFile()) {
    ShowPage(target);
    return;
  }
  if (!QDesktopServices::openUrl(target))
    Tell(QString("%1 is a web page, and no web browser could be started to show it.").arg(target.toString()));
}

void HelpWindow::Tell(const QString& text) {
  status_->setText(text);
  // An empty line is hidden, which leaves its height to the browser.
  status_->setVisible(!text.isEmpty());
}

QString HelpWindow::StatusText() const { return status_->text(); }
