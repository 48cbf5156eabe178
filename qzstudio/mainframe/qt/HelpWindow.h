// The help pages in a window of the program: a text browser over the pages of the
// help folder, with Back, Forward and Contents (the first page it showed). A link to a page
// of the folder opens it in the same window, one to an anchor scrolls to it; a web
// link goes to the desktop's browser, and when none starts, the line under the page
// says so. A link to a page that is not there is told on that line, the page staying.
// The window is modeless and a child of the frame, so it goes with it.
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QTextBrowser;

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* frame);

  // Shows a page of the help folder (a local file, with an anchor or none); false, the
  // page staying, when the file is not there.
  bool ShowPage(const QUrl& page);
  QTextBrowser& Browser() const { return *browser_; }
  // The line under the page: empty, or why a link showed nothing.
  QString StatusText() const;

 private:
  void FollowLink(const QUrl& link);
  void Tell(const QString& text);

  QTextBrowser* browser_ = nullptr;
  QLabel* status_ = nullptr;
};
