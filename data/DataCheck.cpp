/*
 * Checks the data folder's files against each other and against the disk, and collects what does
 * not fit as lines of text in faults_. The three checks do not depend on one another and may run
 * in any order; each adds to the list, which is not cleared, so a new run needs a new object. A
 * file that fails to load gives one line and ends its own check, because the comparisons after it
 * need the loaded content.
 */
#include "data/DataCheck.h"

#include <set>

#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/TargetInfo.h"
#include "data/ComponentTableFile.h"
#include "data/ConfigFileWriter.h"
#include "platform/File.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

const std::vector<std::string>& DataCheck::Boards() {
  static const std::vector<std::string> kBoards = {"Kestrel", "Osprey"};
  return kBoards;
}

std::string DataCheck::TargetInfoPath(const std::string& dataFolder, const std::string& board) {
  return dataFolder + "/targets/" + board + "/targetinfo.xml";
}

void DataCheck::CheckBoard(const std::string& dataFolder, const std::string& board, const std::string& libraryObjects) {
  TargetInfo info;
  unsigned short failure = 0;
  const std::string path = TargetInfoPath(dataFolder, board);
  if (info.Load(&failure, path.c_str(), "", board.c_str()) != 1) {
    faults_.push_back(path + ": does not load (failure point " + std::to_string(failure) + ")");
    return;
  }
  LibraryNameList& libraries = info.GetLibraries();
  // Each missing library adds its own line, so one board can give several faults.
  for (int n = 0; n < libraries.GetCount(); ++n) {
    const std::string name = libraries.Get(n)->GetSafeString();
    if (!platform::IsRegularFile(libraryObjects + "/" + name))
      faults_.push_back(path + ": the library " + name + " is not in " + libraryObjects);
  }
}

void DataCheck::CheckComponentTable(const std::string& componentTable, const std::string& libraryFile) {
  kQT_ClassPtrList<CompTableItem> items;
  LibraryV200 library;
  if (!ReadComponentTable(componentTable, items)) {
    faults_.push_back(componentTable + ": does not load");
    return;
  }
  if (library.Load(libraryFile.c_str(), 0, 0) != LibraryV200::kLoadOk) {
    faults_.push_back(libraryFile + ": does not load");
    return;
  }
  // The sets drop repeated names and sort the rest, so the faults of each loop come out in name
  // order.
  std::set<std::string> inTable, inLibrary;
  for (int n = 0; n < items.GetCount(); ++n) inTable.insert(items.Get(n)->name.GetSafeString());
  for (short s = 0; s < library.GetNumberOfSymbols(); ++s) inLibrary.insert(library.GetSymbolPtr(s)->GetName());
  // Both directions are needed: with A and B in the table and B and C in the library, this loop
  // reports C and the next one A.
  for (const std::string& name : inLibrary) {
    if (!inTable.count(name)) faults_.push_back(componentTable + ": no entry for the symbol " + name);
  }
  for (const std::string& name : inTable) {
    if (!inLibrary.count(name)) faults_.push_back(componentTable + ": the library has no symbol " + name);
  }
}

void DataCheck::CheckConfigFolders(const std::string& configFile) {
  std::vector<std::pair<std::string, std::string>> folders;
  if (!ConfigFileWriter::NamedFolders(configFile, folders)) {
    faults_.push_back(configFile + ": does not load");
    return;
  }
  for (const auto& [element, folder] : folders) {
    // A user's own folder, made at his first start.
    if (folder == kDefaultFolderValue) continue;
    if (!platform::IsDirectory(folder))
      faults_.push_back(configFile + ": the folder " + folder + " (" + element + ") does not exist");
  }
}
