// The compile driver: one sheet's netlist into one assembler file. The tables are
// set up, the netlist loaded and checked, the network normalised and saved, and
// then compiled tree by tree, the network restored after each tree. Progress goes
// to the exchange queue, faults to the message centre.
#pragma once

#include <cstdint>

#include "qzlang/MessageCodes.h"

struct CompileOptions;
class TreeSessionCompiler;

inline constexpr uint16_t kMaxSessions = 10000;

// 0; 2007 tables; the netlist reader's codes; 702 unconnected inputs; 799 a net was
// refused its SUM (nothing written); 2008 a terminal that no tree took (reported,
// naming it; nothing written); 2004 the output cannot be written (reported, naming
// the file); 1 after the 10000th tree. Faults of the analysis and the code generator
// are queued and do not change the result.
uint16_t CompileNetwork(CompileOptions& options, const char* netlistPath, const char* outputPath);
// 702 after one message per input or bidirectional plug alone on its node; else 0.
uint16_t CheckHangedInputs();

// The tree session compiler the driver hands the trees to (not owned; the code
// generator's tree walk unless changed); the previous one is returned.
TreeSessionCompiler* SetTreeSessionCompiler(TreeSessionCompiler* compiler);
TreeSessionCompiler* GetTreeSessionCompiler();
