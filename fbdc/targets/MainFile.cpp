#include "fbdc/targets/MainFile.h"

#include "fbdc/LabelNames.h"
#include "fbdc/PcodeBuffer.h"

namespace {

// One line `format` per sheet, in list order, with the sheet's label of `kind`.
void WriteSheetLabels(PcodeBuffer& out, const MainFileSheetList& sheets, const char* format, uint8_t kind) {
  for (int i = 0; i < sheets.GetCount(); ++i) {
    const MainFileSheetEntry* sheet = sheets.Get(i);
    if (sheet) out.WriteLine(format, DecorateLabelName(sheet->name.GetSafeString(), sheet->number, kind));
  }
}

}  // namespace

void MainFileHeader(PcodeBuffer& out) { out.WriteLine("# Header"); }

void MainFileDeclarations(PcodeBuffer& out) {
  out.WriteLine("# Declarations");
  out.WriteText(
      "\t.file \"%s\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n\t.syntax unified\n\t.text\n",
      "FileName");
}

void MainFileGlobals(PcodeBuffer& out) {
  out.WriteLine("# Globals");
  out.WriteLine(".global __qzmain");
}

void MainFileExternals(PcodeBuffer& out, const MainFileSheetList& sheets) {
  out.WriteLine("# Externals");
  WriteSheetLabels(out, sheets, ".extern %s", kLabelEntry);
  WriteSheetLabels(out, sheets, ".extern %s", kLabelInit);
}

void MainFileThreadEntry(PcodeBuffer& out) {
  out.WriteLine("# Thread Entry");
  out.WriteLine(".thumb_func");
  out.WriteText("__entry:\n");
}

void MainFileSocHeader(PcodeBuffer& out) { out.WriteLine("# SOC Header"); }

void MainFileCycle(PcodeBuffer& out) {
  out.WriteLine("# Cycle");
  out.WriteLine(".thumb_func");
  out.WriteText("__forever:\n");
  out.WriteLine("bl __HandleSysTick");
  out.WriteLine("bl __input_capture");
}

void MainFileBody(PcodeBuffer& out, const MainFileSheetList& sheets) {
  out.WriteLine("# Body");
  WriteSheetLabels(out, sheets, "bl %s", kLabelEntry);
}

void MainFileHouseHolding(PcodeBuffer& out) {
  out.WriteLine("# House Holding");
  out.WriteLine("bl __output_refresh");
  out.WriteLine("bl __householding");
  out.WriteLine("cmp r0,#'R'");
  out.WriteLine("bne __threadleave");
}

void MainFileLoop(PcodeBuffer& out) { out.WriteLine("b __forever"); }

void MainFileThreadLeave(PcodeBuffer& out) {
  out.WriteLine(".thumb_func");
  out.WriteText("__threadleave:\n");
  out.WriteLine("ldmfd sp!,{lr}");
  out.WriteLine("mov pc,lr");
}

void MainFileInitHeader(PcodeBuffer& out) { out.WriteLine("# Init Header"); }

void MainFileInitEntry(PcodeBuffer& out) {
  out.WriteLine(".thumb_func");
  out.WriteText("__init:\n");
  out.WriteLine("# Init Entry-Point");
  out.WriteLine("stmfd sp!,{lr}");
}

void MainFileInitBody(PcodeBuffer& out, const MainFileSheetList& sheets) {
  out.WriteLine("# Init Body");
  WriteSheetLabels(out, sheets, "bl %s", kLabelInit);
}

void MainFileInitReturn(PcodeBuffer& out) {
  out.WriteLine("# Init RET");
  out.WriteLine("ldmfd sp!,{lr}");
  out.WriteLine("mov pc,lr");
}

void MainFileEntry(PcodeBuffer& out) {
  out.WriteLine(".thumb_func");
  out.WriteText("__qzmain:\n");
  out.WriteLine("# QZ main entry point");
  out.WriteLine("stmfd sp!,{lr}");
  out.WriteLine("bl __init");
  out.WriteLine("b __entry");
}

void MainFileBasicCode(PcodeBuffer& out) {
  out.WriteLine("# Includes Basic-Script Code");
  out.WriteLine(".thumb_func");
  out.WriteLine(".extern MainProcedure");
  out.WriteLine("b MainProcedure");
}

// The label and its return share one line.
void MainFileBasicEntry(PcodeBuffer& out) {
  out.WriteLine("# Includes __brioBasicEntryPoint");
  out.WriteLine(".thumb_func");
  out.WriteLine(".global __brioBasicEntryPoint");
  out.WriteText("__brioBasicEntryPoint:");
  out.WriteLine("mov pc,lr");
}

void MainFileTrailer(PcodeBuffer& out) { out.WriteLine("# Trailer"); }

void WriteMultisheetMainFile(PcodeBuffer& out, const MainFileSheetList& sheets, bool basicCode, bool basicEntry) {
  MainFileHeader(out);
  MainFileDeclarations(out);
  MainFileGlobals(out);
  MainFileExternals(out, sheets);
  MainFileThreadEntry(out);
  MainFileSocHeader(out);
  MainFileCycle(out);
  MainFileBody(out, sheets);
  MainFileHouseHolding(out);
  MainFileLoop(out);
  MainFileThreadLeave(out);
  MainFileInitHeader(out);
  MainFileInitEntry(out);
  MainFileInitBody(out, sheets);
  MainFileInitReturn(out);
  MainFileEntry(out);
  if (basicCode) MainFileBasicCode(out);
  if (basicEntry) MainFileBasicEntry(out);
  MainFileTrailer(out);
}
