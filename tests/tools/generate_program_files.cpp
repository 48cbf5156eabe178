// generate_program_files: writes the generated files of the two-sheet test program
// through the diagram compiler's exports, as the IDE's build does after the sheets:
//
//   generate_program_files <folder>
//
// main.asm for the sheets Main (1) and Pumps (2) with the BrioBASIC entry routine,
// ioconfig.asm for an input and an A/D pin, wit.asm for one watched member of Pumps.
// The exit code is 0 when all three files were written.
#include <cstdio>
#include <string>

#include "commons/streams/kQC_Stream.h"
#include "commons/xml/pinproperties.h"
#include "fbdc/fbdc.h"

namespace {

bool WriteMainFile(const std::string& folder) {
  const std::string line = "-r\"" + folder + "\" -o\"main.asm\" -e\"entryLabel\" -s\"Main:1\" -s\"Pumps:2\" -B1";
  return FBDC_CreateMultisheetMainFile(line.c_str()) == 0;
}

void AddPin(PinPropertiesList& pins, const char* name, uint8_t kind, int32_t id, int32_t address) {
  PinPropertiesItem pin;
  pin.pinName = name;
  pin.kind = kind;
  pin.id = id;
  pin.word1 = address;
  pin.functions[0].fxcode = kind;
  pin.functions[0].parameter = 151;
  pins.AddItem(&pin, 1);
}

bool WriteIOConfigTable(const std::string& folder) {
  PinPropertiesList pins;
  AddPin(pins, "IO1", PINKIND_IO, 2, 0x102);
  AddPin(pins, "AN1", PINKIND_AD, 40, 0x200);
  const std::string path = folder + "ioconfig.asm";
  return FBDC_CreateIOConfigTable(path.c_str(), 3, &pins) == 1;
}

bool WriteWatchTable(const std::string& folder) {
  kQT_ClassPtrList<WitConstEntry> list;
  WitConstEntry entry;
  entry.sheetNumber = 2;
  entry.instanceNumber = 3;
  entry.wuc = 1;
  entry.className = "AN-IN";
  entry.reference = "U3";
  entry.tag = "Value";
  entry.dataType = 4;
  list.AddItem(&entry, 1);
  kQC_Stream stream;
  if (stream.Open((folder + "wit.asm").c_str(), kQC_Stream::kWrite) != 1) return false;
  stream.SetTextMode(1);
  FBDC_GenerateWatchTables_Begin(&list);
  const bool written = FBDC_GenerateWatchTables(stream, &list) == 1;
  FBDC_GenerateWatchTables_End(stream, &list);
  try {
    stream.Close();
  } catch (const kQC_FileError&) {
    return false;
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_program_files <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  if (!WriteMainFile(folder) || !WriteIOConfigTable(folder) || !WriteWatchTable(folder)) {
    std::fprintf(stderr, "generate_program_files: cannot write the files in %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
