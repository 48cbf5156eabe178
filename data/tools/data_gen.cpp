// data_gen: writes the data files the build tree's data folder gets from sources.
//   data_gen config <config.xml> <program folder> <data folder> <toolchain folder> <library-objects folder>
//   data_gen comptable <library description> <component.xml>
//   data_gen samples <library file> <folder>      the sample projects
// Exit code 0, or 1 with a message on standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/ComponentTableFile.h"
#include "data/ConfigFileWriter.h"
#include "data/SampleProjects.h"
#include "stdlib/DescriptionReader.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

int Config(char** argv) {
  if (!ConfigFileWriter::Write(argv[2], {argv[3], argv[4], argv[5], argv[6]})) {
    std::fprintf(stderr, "data_gen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

int ComponentTable(char** argv) {
  LibraryDescription description;
  if (!DescriptionReader::ReadForTool(argv[2], description)) return 1;
  if (!ComponentTableFile::Write(argv[3], description)) {
    std::fprintf(stderr, "data_gen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

int Samples(char** argv) {
  LibraryV200 library;
  if (library.Load(argv[2], 0, 0) != LibraryV200::kLoadOk) {
    std::fprintf(stderr, "data_gen: cannot load %s\n", argv[2]);
    return 1;
  }
  if (!SampleProjects::WriteAll(library, argv[3])) {
    std::fprintf(stderr, "data_gen: cannot write the sample projects into %s\n", argv[3]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "config") == 0) return Config(argv);
  if (argc == 4 && std::strcmp(argv[1], "comptable") == 0) return ComponentTable(argv);
  if (argc == 4 && std::strcmp(argv[1], "samples") == 0) return Samples(argv);
  std::fprintf(stderr,
               "usage: data_gen config <config.xml> <program folder> <data folder> <toolchain folder>"
               " <library-objects folder>\n"
               "       data_gen comptable <library description> <component.xml>\n"
               "       data_gen samples <library file> <folder>\n");
  return 1;
}
