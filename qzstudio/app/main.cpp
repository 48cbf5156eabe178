// qzstudio: the IDE program.
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "qzstudio/app/DisplayGuard.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/mainframe/ShellCommandLine.h"
#include "qzstudio/mainframe/qt/CqzstudioApp.h"
#include "qzstudio/report/qt/QtPrintPreview.h"

int main(int argc, char** argv) {
  // The usage needs no screen: it is printed before the toolkit looks for one.
  if (ShellCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), platform::CurrentFolder()).help) {
    std::fputs(ShellCommandLine::Usage(), stdout);
    return 0;
  }
  // A toolkit that finds no display ends the program saying so, not with an abort.
  std::optional<DisplayGuard> guard(std::in_place, argv[0]);
  QApplication application(argc, argv);
  guard.reset();
  // Numbers in files and generated text stay in the C locale whatever the toolkit set.
  std::setlocale(LC_NUMERIC, "C");
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  QApplication::setFont(font);
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  RegisterConfigurationDialogs();
  QtPrintPreview::Register();
  CqzstudioApp app;
  const std::string folder = QFileInfo(QApplication::applicationFilePath()).absolutePath().toStdString();
  if (!app.InitInstance(arguments, folder)) {
    app.ExitInstance();
    return 1;
  }
  QApplication::exec();
  return app.ExitInstance();
}
