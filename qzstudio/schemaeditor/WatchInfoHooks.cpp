/*
 * Routes two watch notifications through one process-wide set of replaceable functions, created on
 * first use; whoever swaps the set gets the old one back and can restore it later.
 */
#include "qzstudio/schemaeditor/WatchInfoHooks.h"

namespace {

WatchInfoHooks& Hooks() {
  static WatchInfoHooks hooks;
  return hooks;
}

}  // namespace

WatchInfoHooks SetWatchInfoHooks(WatchInfoHooks hooks) {
  WatchInfoHooks previous = std::move(Hooks());
  Hooks() = std::move(hooks);
  return previous;
}

int WatchInfo_ComponentRemoved(uint16_t sheet, const SchemaObject* component) {
  return Hooks().componentRemoved ? Hooks().componentRemoved(sheet, component) : 1;
}

int WatchInfo_SelectComponent(uint16_t sheet, uint16_t instance) {
  return Hooks().selectComponent ? Hooks().selectComponent(sheet, instance) : 1;
}
