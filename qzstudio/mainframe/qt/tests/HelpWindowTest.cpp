// The help pages as the help window reads them, and the window's links: a page of the
// folder opens in the window, an anchor scrolls, Back and Contents return; a missing
// page and a web page no browser takes are told under the page, which stays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <map>
#include <set>

#include "qzstudio/mainframe/qt/HelpWindow.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The links and anchor names of a page as the window's browser reads it.
struct PageLinks {
  std::vector<QUrl> links;
  std::set<QString> anchors;
};

PageLinks ReadPage(const QString& path) {
  QTextBrowser browser;
  browser.setSource(QUrl::fromLocalFile(path));
  PageLinks page;
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isAnchor() && !format.anchorHref().isEmpty())
        page.links.push_back(browser.source().resolved(QUrl(format.anchorHref())));
      for (const QString& name : format.anchorNames()) page.anchors.insert(name);
    }
  }
  return page;
}

// Every link of every page of the build's help folder leads to a page of the folder,
// and to an anchor of it when it names one; no link leaves the folder, and every page
// is reached from the index.
TEST(HelpPagesTest, EveryLinkLeadsToAPageOrAnAnchorOfItAndEveryPageIsReached) {
  const QDir folder(QZ_HELP_DIR);
  std::map<QString, PageLinks> pages;
  for (const QString& name : folder.entryList({"*.htm"}, QDir::Files)) pages[name] = ReadPage(folder.filePath(name));
  ASSERT_TRUE(pages.count("MAIN_INDEX.htm"));
  ASSERT_GT(pages.size(), 1u);
  for (const auto& [name, page] : pages) {
    EXPECT_FALSE(page.links.empty()) << name.toStdString() << " leads nowhere";
    for (const QUrl& link : page.links) {
      const std::string where = name.toStdString() + ": " + link.toString().toStdString();
      ASSERT_TRUE(link.isLocalFile()) << where;
      EXPECT_EQ(QFileInfo(link.toLocalFile()).absolutePath(), folder.absolutePath()) << where;
      const auto target = pages.find(link.fileName());
      ASSERT_NE(target, pages.end()) << where;
      if (link.hasFragment()) {
        EXPECT_TRUE(target->second.anchors.count(link.fragment())) << where;
      }
    }
  }
  std::set<QString> reached{"MAIN_INDEX.htm"};
  std::vector<QString> next{"MAIN_INDEX.htm"};
  while (!next.empty()) {
    const QString page = next.back();
    next.pop_back();
    for (const QUrl& link : pages[page].links) {
      if (reached.insert(link.fileName()).second) next.push_back(link.fileName());
    }
  }
  for (const auto& [name, page] : pages) EXPECT_TRUE(reached.count(name)) << name.toStdString();
}

class HelpWindowTest : public ::testing::Test {
 protected:
  HelpWindowTest() {
    Write("index.htm",
          "<html><head><title>Index</title></head><body><p><a href=\"b.htm\">B</a></p>"
          "<p><a href=\"b.htm#end\">B's end</a></p><p><a href=\"gone.htm\">Gone</a></p>"
          "<p><a href=\"https://example.invalid/page\">Web</a></p></body></html>");
    std::string tall;
    for (int line = 0; line < 200; ++line) tall += "<p>line</p>";
    Write("b.htm", "<html><head><title>B</title></head><body>" + tall + "<h2 id=\"end\">End</h2></body></html>");
    window_.resize(400, 300);
    window_.show();
  }
  void Write(const std::string& name, const std::string& text) { qztest::WriteWholeFile(folder_.path() + name, text); }
  QUrl Url(const std::string& name) const { return QUrl::fromLocalFile(QString::fromStdString(folder_.path() + name)); }
  // A click on the link to `href` where the browser draws it.
  void ClickLink(const QString& href) {
    QTextBrowser& browser = window_.Browser();
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().anchorHref() != href) continue;
        QTextCursor cursor(browser.document());
        cursor.setPosition(it.fragment().position() + 1);
        const QPoint at = browser.cursorRect(cursor).center();
        ASSERT_EQ(browser.anchorAt(at), href);
        QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, at);
        return;
      }
    }
    FAIL() << "no link to " << href.toStdString();
  }
  QString Page() const { return window_.Browser().source().fileName(); }

  qztest::TempFolder folder_;
  HelpWindow window_{nullptr};
};

TEST_F(HelpWindowTest, LinksOpenTheirPagesInTheWindowAndBackAndContentsReturn) {
  ASSERT_TRUE(window_.ShowPage(Url("index.htm")));
  EXPECT_EQ(window_.windowTitle(), "Index");
  ClickLink("b.htm");
  EXPECT_EQ(Page(), "b.htm");
  EXPECT_EQ(window_.windowTitle(), "B");
  EXPECT_EQ(window_.Browser().verticalScrollBar()->value(), 0);
  window_.Browser().backward();
  EXPECT_EQ(Page(), "index.htm");
  ClickLink("b.htm#end");
  EXPECT_EQ(Page(), "b.htm");
  EXPECT_GT(window_.Browser().verticalScrollBar()->value(), 0) << "scrolled to the anchor";
  window_.Browser().home();
  EXPECT_EQ(Page(), "index.htm");
  EXPECT_TRUE(window_.StatusText().isEmpty());
}

// Neither a page that is not there nor a web page no browser takes (the offscreen
// screen has none) replaces the page shown; the line under it says why.
TEST_F(HelpWindowTest, AMissingPageOrAWebPageWithoutABrowserIsToldAndThePageStays) {
  ASSERT_TRUE(window_.ShowPage(Url("index.htm")));
  ClickLink("gone.htm");
  EXPECT_EQ(Page(), "index.htm");
  EXPECT_EQ(window_.StatusText(), QString::fromStdString("The help page " + folder_.path() + "gone.htm is missing."));
  ClickLink("https://example.invalid/page");
  EXPECT_EQ(Page(), "index.htm");
  EXPECT_EQ(window_.StatusText(),
            "https://example.invalid/page is a web page, and no web browser could be started to show it.");
  ClickLink("b.htm");
  EXPECT_EQ(Page(), "b.htm");
  EXPECT_TRUE(window_.StatusText().isEmpty());
  EXPECT_FALSE(window_.ShowPage(Url("gone.htm")));
  EXPECT_EQ(Page(), "b.htm");
}

}  // namespace
