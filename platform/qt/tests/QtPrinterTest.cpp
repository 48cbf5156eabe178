/*
 * Prints a two-page job to a PDF file and drops it again, and compares the system colours with the
 * roles of the application's palette.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <string>

#include "platform/File.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSystemColors.h"
#include "testsupport/TempFile.h"

namespace platform {
namespace {

TEST(QtPrinter, APdfFileTakesPrintJobsWithoutADialog) {
  qztest::TempFile pdf("job.pdf");
  SetPdfPrintFile(pdf.path());
  EXPECT_EQ(DefaultPrinterName(), "PDF file");
  std::unique_ptr<PrintTarget> target = SetUpPrintTarget(nullptr, "Job");
  // The print file is a global setting, cleared at once so that later jobs are not sent there. The
  // target already made keeps its own path and still writes the file.
  SetPdfPrintFile("");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Printer(), nullptr);
  EXPECT_EQ(target->Resolution(), 1200);
  QPainter painter;
  ASSERT_TRUE(painter.begin(&target->Device()));
  painter.drawText(100, 100, "page 1");
  // The new page is asked of the device while the painter stays active on it.
  ASSERT_TRUE(target->Device().newPage());
  painter.drawText(100, 100, "page 2");
  ASSERT_TRUE(painter.end());
  EXPECT_TRUE(IsRegularFile(pdf.path()));
  target->Abort();  // a failed job leaves no file
  EXPECT_FALSE(PathExists(pdf.path()));
}

TEST(QtSystemColors, ColoursComeFromTheApplicationPalette) {
  const QPalette palette = QGuiApplication::palette();
  const struct {
    int index;
    QPalette::ColorRole role;
  } cases[] = {{kColorWindow, QPalette::Base},         {kColorWindowText, QPalette::Text},
               {kColorHighlight, QPalette::Highlight}, {kColorButtonFace, QPalette::Button},
               {kColorDarkShadow, QPalette::Shadow},   {kColorLight, QPalette::Midlight}};
  for (const auto& c : cases) {
    // Taken from the active group, as a palette may hold other colours for inactive and disabled
    // widgets.
    const QColor color = palette.color(QPalette::Active, c.role);
    EXPECT_EQ(QtSysColor(c.index), MakeColor(color.red(), color.green(), color.blue())) << c.index;
  }
  // This index takes its colour from the defaults and not from the palette.
  EXPECT_EQ(QtSysColor(1), DefaultSysColor(1));
}

}  // namespace
}  // namespace platform
