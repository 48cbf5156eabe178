// The library's load hook: it empties the bitmap cache and registers the dialog
// runner with the symbol library engine, which hands its hook back at once.
#include "propdialogs/BitmapCache.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "propdialogs/propdialogs_api.h"
#include "symengine/EngineServices.h"

namespace {

LibraryEngineHookFunction& EngineHook() {
  static LibraryEngineHookFunction hook = nullptr;
  return hook;
}

}  // namespace

// Stores the library engine's hook; 1. Nothing in this library calls it.
extern "C" PROPDIALOGS_API int __Set_SYMEngine_Hook(LibraryEngineHookFunction hook) {
  EngineHook() = hook;
  return 1;
}

namespace {

struct ModuleRegistration {
  ModuleRegistration() {
    ResetBitmapCache();
    SymEngine_RegisterDialogEngine(&RunPropertyDialog, &__Set_SYMEngine_Hook);
  }
  ~ModuleRegistration() { SymEngine_RegisterDialogEngine(nullptr, nullptr); }
};

const ModuleRegistration registration;

}  // namespace
