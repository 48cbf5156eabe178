// CreateMultisheetMainFileCmdLine: the options of the main-file generator.
//
//   -r<output folder> -o<file name> -e<entry label> -s"<sheet>:<number>" ...
//   -b<0|1> -B<0|1> -f<include file>
//
// Values may be quoted. Every -s appends one sheet, in command-line order; a sheet
// value without its ':' or number, or a quoted name holding a blank, gives 4. -b
// switches the BASIC script code on, -B the empty BrioBASIC entry routine. An unknown
// option letter gives 2. Setup empties the sheet list and clears both switches; the
// folder, the file name and the entry label stay until an option overwrites them.
#pragma once

#include <cstdint>
#include <string>

#include "commons/text/kQC_CommandLine.h"
#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

struct MainFileSheetEntry {
  kQC_String name;
  uint16_t number = 0;
};

using MainFileSheetList = kQT_ClassPtrList<MainFileSheetEntry>;

class CreateMultisheetMainFileCmdLine : public kQC_CommandLine {
 public:
  CreateMultisheetMainFileCmdLine();

  void Setup() override;
  uint16_t OnOption(char letter) override;

  const std::string& GetOutputFolder() const { return outputFolder_; }
  const std::string& GetOutputName() const { return outputName_; }
  const std::string& GetEntryLabel() const { return entryLabel_; }
  // The folder, a '/' unless it ends in a separator, and the file name; empty
  // without a file name.
  std::string GetOutputPath() const;
  const MainFileSheetList& GetSheets() const { return sheets_; }
  bool IncludesBasicCode() const { return basicCode_ != 0; }
  bool IncludesBasicEntry() const { return basicEntry_ != 0; }

 private:
  uint16_t ReadSheet();
  uint16_t ReadFlag(uint32_t& flag);

  std::string outputFolder_;
  std::string outputName_;
  std::string entryLabel_;
  MainFileSheetList sheets_;
  uint32_t basicCode_ = 0;
  uint32_t basicEntry_ = 0;
};

// The command line of the library's main-file generations.
CreateMultisheetMainFileCmdLine& GetMainFileCommandLine();
