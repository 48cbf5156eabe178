// data_check: the check of the build tree's data folder (DataCheck), run by CTest.
//   data_check <data folder> <library-objects folder> <library file>
// Exit code 0, or 1 with one line per fault on standard error.
#include <cstdio>
#include <string>

#include "data/DataCheck.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: data_check <data folder> <library-objects folder> <library file>\n");
    return 1;
  }
  const std::string data = argv[1];
  DataCheck check;
  for (const std::string& board : DataCheck::Boards()) check.CheckBoard(data, board, argv[2]);
  check.CheckComponentTable(data + "/component.xml", argv[3]);
  check.CheckConfigFolders(data + "/config.xml");
  for (const std::string& fault : check.Faults()) std::fprintf(stderr, "data_check: %s\n", fault.c_str());
  return check.Faults().empty() ? 0 : 1;
}
