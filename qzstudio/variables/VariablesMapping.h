// The variables mapping run: every variable of the project's variables table and
// every direct address written on a memory access block of a sheet goes to the
// word-table manager, which reserves the declared addresses, places the others,
// writes varmap.txt into the project's "Lst" folder and hands the results back.
// Also the routines that turn a name or direct address written on a block, or a
// watched item, into the address the controller uses.
#pragma once

#include "commons/text/kQC_String.h"
#include "commons/text/typ1131.h"
#include "commons/vars/AliasVariable.h"

class SchemaEditor;
class SymbolV200;
class WatchManager;

// The mapping run over the project variables; 1.
int VariablesMapping_Run(AliasVariableList& projectVariables);
// Empties `target` and fills it with the diagram variables of every sheet; 0 when a
// sheet cannot be loaded (the variables collected so far stay), else 1.
int VariablesMapping_CollectDiagramVariables(AliasVariableList& target);
// The diagram variables, then a copy of every project variable of kind 'v'.
int VariablesMapping_CollectAllVariables(AliasVariableList& target);
// 0 when the text (a direct address or a project variable's name) resolves into
// `record`, 1 otherwise.
int VariablesMapping_ResolveAddress(DirectAddress& record, const char* text);
// The address a memory block refers to: its variable text when that is a direct
// address (translated when it lies in a translated table), else the address of the
// project variable its name text names. 1 with `out` (and `record` when given)
// set; 0 with message codes::kConfigUndefinedName when the name is not a mapped
// variable; 0 (with `out` set, the report in the trace) when the address is no place
// of the controller; 1 and nothing mapped for a symbol that is no memory component.
int VariablesMapping_MapItem(DirectAddress* record, kQC_String& out, const SymbolV200* symbol, const char* name,
                             const char* variable);
// The controller address a block stands for: a memory block's operand through
// VariablesMapping_MapItem; a contact's or a coil's bit, which its reference names
// as a direct address or a project variable's name. 1 with `record` set, else 0.
int VariablesMapping_MapBlockAddress(DirectAddress& record, const SymbolV200* symbol, const char* reference,
                                     const char* variable);
// Stores in every watch entry the address its item stands for: its component's
// symbol from the IDE's symbol library, its reference through
// VariablesMapping_MapBlockAddress (ResolveWatchSymbols with the IDE's lookups); 1.
int VariablesMapping_ResolveWatchSymbols(WatchManager& manager);
// True when the text starts with "%" and M, I or Q; the letter in `letter`.
bool VariablesMapping_IsDirectAddress(const char* text, char* letter);
// Lets the sheet's netlist writer map its memory blocks' addresses.
void VariablesMapping_InstallAddressMapper(SchemaEditor& sheet);
// The path of varmap.txt: the project folder's "Lst/varmap.txt"; empty with no
// workspace open, when the mapping writes no file.
kQC_String VariablesMapping_MapFilePath();
