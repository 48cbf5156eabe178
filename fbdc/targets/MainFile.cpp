/*
 * Emits the assembler main file that ties the sheets of a program together.
 * WriteMultisheetMainFile calls the emitters in the order the generated code needs, since several
 * of them write only a fragment of a routine and control falls from one fragment into the next. At
 * run time __qzmain saves lr, calls __init and branches to __entry, which runs on into the
 * __forever loop; __threadleave then pops that saved lr. Label definitions go out through
 * WriteText, instructions and directives through WriteLine.
 */
#include "fbdc/targets/MainFile.h"

#include <initializer_list>

#include "fbdc/LabelNames.h"
#include "fbdc/codegen/PcodeBuffer.h"

namespace {

// Each text as one line: a tab, the text, a line feed.
void Lines(PcodeBuffer& out, std::initializer_list<const char*> texts) {
  // The text travels as an argument, so a percent sign in it would not be taken for a format.
  for (const char* text : texts) out.WriteLine("%s", text);
}

// One line `format` per sheet, in list order, with the sheet's label of `kind`.
void WriteSheetLabels(PcodeBuffer& out, const MainFileSheetList& sheets, const char* format, uint8_t kind) {
  for (int i = 0; i < sheets.GetCount(); ++i) {
    const MainFileSheetEntry* sheet = sheets.Get(i);
    // Null entries are skipped. The externals and the calls both pass through here, so a label is
    // spelled alike in its declaration and its call.
    if (sheet) out.WriteLine(format, DecorateLabelName(sheet->name.GetSafeString(), sheet->number, kind));
  }
}

}  // namespace

void MainFileHeader(PcodeBuffer& out) { Lines(out, {"# Header"}); }

void MainFileDeclarations(PcodeBuffer& out) {
  Lines(out, {"# Declarations"});
  out.WriteText(
      "\t.file \"%s\"\n\t.align 2\n\t.code 16\n\t.arch armv7-m \n\t.cpu cortex-m3\n\t.syntax unified\n\t.text\n",
      "FileName");
}

void MainFileGlobals(PcodeBuffer& out) { Lines(out, {"# Globals", ".global __qzmain"}); }

void MainFileExternals(PcodeBuffer& out, const MainFileSheetList& sheets) {
  Lines(out, {"# Externals"});
  // Both routines of a sheet are declared, as the body calls the one and the init body the other.
  WriteSheetLabels(out, sheets, ".extern %s", kLabelEntry);
  WriteSheetLabels(out, sheets, ".extern %s", kLabelInit);
}

void MainFileThreadEntry(PcodeBuffer& out) {
  Lines(out, {"# Thread Entry", ".thumb_func"});
  // No instruction follows this label before __forever, so entering here simply starts the first
  // cycle.
  out.WriteText("__entry:\n");
}

void MainFileSocHeader(PcodeBuffer& out) { Lines(out, {"# SOC Header"}); }

void MainFileCycle(PcodeBuffer& out) {
  Lines(out, {"# Cycle", ".thumb_func"});
  out.WriteText("__forever:\n");
  Lines(out, {"bl __HandleSysTick", "bl __input_capture"});
}

void MainFileBody(PcodeBuffer& out, const MainFileSheetList& sheets) {
  Lines(out, {"# Body"});
  WriteSheetLabels(out, sheets, "bl %s", kLabelEntry);
}

void MainFileHouseHolding(PcodeBuffer& out) {
  // __householding answers in r0. Only 'R' lets control run on to the branch back to __forever;
  // any other value leaves the loop.
  Lines(out, {"# House Holding", "bl __output_refresh", "bl __householding", "cmp r0,#'R'", "bne __threadleave"});
}

void MainFileLoop(PcodeBuffer& out) { Lines(out, {"b __forever"}); }

void MainFileThreadLeave(PcodeBuffer& out) {
  Lines(out, {".thumb_func"});
  out.WriteText("__threadleave:\n");
  // Nothing in the loop pushes lr. The value popped here is the one __qzmain saved, so this
  // returns to the caller of __qzmain.
  Lines(out, {"ldmfd sp!,{lr}", "mov pc,lr"});
}

void MainFileInitHeader(PcodeBuffer& out) { Lines(out, {"# Init Header"}); }

void MainFileInitEntry(PcodeBuffer& out) {
  Lines(out, {".thumb_func"});
  out.WriteText("__init:\n");
  // Each bl to a sheet's routine overwrites lr, so it is saved here and popped again in
  // MainFileInitReturn. The two must stay paired.
  Lines(out, {"# Init Entry-Point", "stmfd sp!,{lr}"});
}

void MainFileInitBody(PcodeBuffer& out, const MainFileSheetList& sheets) {
  Lines(out, {"# Init Body"});
  WriteSheetLabels(out, sheets, "bl %s", kLabelInit);
}

void MainFileInitReturn(PcodeBuffer& out) { Lines(out, {"# Init RET", "ldmfd sp!,{lr}", "mov pc,lr"}); }

void MainFileEntry(PcodeBuffer& out) {
  Lines(out, {".thumb_func"});
  out.WriteText("__qzmain:\n");
  // __init is called and comes back, whereas __entry is reached by a plain branch: its return goes
  // through the lr pushed here, not back to this point.
  Lines(out, {"# QZ main entry point", "stmfd sp!,{lr}", "bl __init", "b __entry"});
}

void MainFileBasicCode(PcodeBuffer& out) {
  Lines(out, {"# Includes Basic-Script Code", ".thumb_func", ".extern MainProcedure", "b MainProcedure"});
}

// The label and its return share one line.
void MainFileBasicEntry(PcodeBuffer& out) {
  Lines(out, {"# Includes __brioBasicEntryPoint", ".thumb_func", ".global __brioBasicEntryPoint"});
  // No line feed here: the tab that starts the next line separates the label from its instruction.
  out.WriteText("__brioBasicEntryPoint:");
  Lines(out, {"mov pc,lr"});
}

void MainFileTrailer(PcodeBuffer& out) { Lines(out, {"# Trailer"}); }

void WriteMultisheetMainFile(PcodeBuffer& out, const MainFileSheetList& sheets, bool basicCode, bool basicEntry) {
  MainFileHeader(out);
  MainFileDeclarations(out);
  MainFileGlobals(out);
  MainFileExternals(out, sheets);
  // From here to MainFileThreadLeave the pieces form one stretch of code and must stay adjacent
  // and in this order.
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
