// Services of the library engine deliverable: the engine's hook, which it hands to
// the property dialog engine when that engine registers; the runner through which a
// component's property dialog is shown (registered by the property dialog engine);
// where the engine's diagnostic log lines go; and the report of the engine's internal
// faults.
#pragma once

#include <cstdint>

#include "symengine/symengine_api.h"

class kQC_PropertyDialog;
class ResourcePlugItemList;

// What the dialog engine is given for one dialog run: the instance parameters that
// lay out the values block, and a second field nothing fills or reads.
struct tagRUNMODALDIALOGDATA {
  ResourcePlugItemList* parameters = nullptr;
  uint32_t reserved = 0;
};

// Dialog results in *result.
inline constexpr unsigned short kDialogResultNone = 0;
inline constexpr unsigned short kDialogResultCancelled = 9998;
inline constexpr unsigned short kDialogResultOk = 9999;

// The engine's hook: answers 0 to every call and changes nothing. Code 1 announces a
// parameter list (first) and a component data block (second).
using LibraryEngineHookFunction = uint64_t (*)(unsigned code, unsigned argument, uint64_t first, uint64_t second);
extern "C" SYMENGINE_API uint64_t LibraryEngineHook(unsigned code, unsigned argument, uint64_t first, uint64_t second);

// The property dialog engine's side: stores the library engine's hook; answers 1.
using SetSymEngineHookFunction = int (*)(LibraryEngineHookFunction hook);

// Shows `dialog` modally over `parent`, filled from and written back into `values`;
// `channelField` enables the CHANNEL field. Answers as RunModalDialog below.
using PropertyDialogRunner = int (*)(void* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* data,
                                     unsigned char* values, unsigned short* result, unsigned options, int channelField);

// Registers the property dialog engine: its dialog runner (null withdraws it) and,
// when given, its hook setter, which is called at once with LibraryEngineHook.
// Answers the runner registered before.
extern "C" SYMENGINE_API PropertyDialogRunner SymEngine_RegisterDialogEngine(PropertyDialogRunner runner,
                                                                             SetSymEngineHookFunction setHook);

// Runs a property dialog through the registered runner. *result starts at 0 and is
// 9998 when the dialog was cancelled, 9999 when it ended with OK and the values were
// written. Without a registered runner the dialog is not available: 0 with *result 0,
// as when the dialog window cannot be created.
SYMENGINE_API int RunModalDialog(void* parent, kQC_PropertyDialog* dialog, tagRUNMODALDIALOGDATA* data,
                                 unsigned char* values, unsigned short* result, unsigned options, int channelField);

// Where the engine's diagnostic LOG lines go (the faults of a library file it loads
// among them): `handler` gets each line's text, source file and line number; null
// brings back the default, the trace on stderr. Answers the handler installed before
// (null for the default).
using EngineLogHandler = void (*)(const char* text, const char* source, int line);
extern "C" SYMENGINE_API EngineLogHandler SymEngine_SetLogHandler(EngineLogHandler handler);

namespace symengine {

// The code of the engine's own faults.
inline constexpr unsigned short kInternalFault = 18000;
inline constexpr const char* kDiagnosticTitle = "Diagnostic Message";

// Reports an internal fault: with `show` set, "RaiseError : Code=%d Source=<%s>
// Line=<%d>\n" (or "RaiseError : Code=%d\n" without a source) in a "Diagnostic
// Message" box with an OK button, waiting until it is closed. 1.
SYMENGINE_API int RaiseError(unsigned short code, unsigned char, int show, const char* source, int line, void*);

}  // namespace symengine
