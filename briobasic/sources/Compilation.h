// Compilation: everything one compilation of a script works on (the tables, the
// command line, the messages, the trace logs, the readers, the code tree and the
// output, the parser's and generator's state), in one object made afresh for each
// compilation and reached through one accessor. The debug information, which the
// compilations of one build add to until it is written, and the reading guard the
// tests place are kept apart.
#pragma once

#include <cstdint>
#include <memory>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/ProcedureFrame.h"
#include "briobasic/sources/SourceReader.h"
#include "briobasic/sources/TemplateList.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/expeval/ExpToCode.h"
#include "briobasic/sources/parser/Parser.h"
#include "briobasic/sources/parser/ProcedureDefinition.h"
#include "briobasic/sources/target/AsmOutput.h"

namespace brio {

struct Compilation {
  BasicTables tables;
  CommandLine commandLine;
  MessageState messages;
  TraceLog reportLog;
  TraceLog codeLog;
  SourceReader scriptReader;
  SourceReader stringReader;
  bool stringSelected = false;
  TemplateTable templates;
  CallReader callReader;
  ParserState parser;
  ProcedureContext procedure;
  ProcedureFrame frame;
  // Bytes the calls being placed have pushed so far.
  int32_t pushedBytes = 0;
  CodeTreeNode root{CTKINDOF_ROOT, "root"};
  CodeBuffer output;
  ProgramText program;
};

// The compilation under way (or the last one); one is made when none was started.
Compilation& CurrentCompilation();

// Replaces the current compilation with a new one; the old one's files close.
void StartCompilation();

}  // namespace brio
