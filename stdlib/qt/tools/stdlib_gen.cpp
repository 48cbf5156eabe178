// stdlib_gen: compiles the text description of the standard symbol library into the
// library file, each symbol laid out round its texts as Qt measures them and with the
// picture the Library pane shows, and writes the C checks of the runtime's records
// beside it.
//   stdlib_gen <description> <library file> <record checks .c>
// Exit code 0, or 1 with a message on standard error. The pictures are drawn on the
// offscreen platform unless another is asked for.
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <string>

#include "commons/streams/ReplaceFile.h"
#include "stdlib/DescriptionReader.h"
#include "stdlib/RecordChecks.h"
#include "stdlib/SymbolBuilder.h"
#include "stdlib/qt/DrawnTextWidth.h"
#include "stdlib/qt/SymbolPicture.h"
#include "symengine/libraryv200/LibraryV200.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: stdlib_gen <description> <library file> <record checks .c>\n");
    return 1;
  }
  LibraryDescription description;
  if (!DescriptionReader::ReadForTool(argv[1], description)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  LibraryV200 library;
  DrawnTextWidth width;
  SymbolBuilder::BuildLibrary(description, library, std::ref(width));
  SymbolPicture::AddAll(library);
  if (library.Save(argv[2]) != LibraryV200::kLoadOk) {
    std::fprintf(stderr, "stdlib_gen: cannot write %s\n", argv[2]);
    return 1;
  }
  if (!ReplaceFileContents(argv[3], RecordChecks::Write(description))) {
    std::fprintf(stderr, "stdlib_gen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
