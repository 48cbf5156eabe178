// Hooks of the watch information that the sheet calls when a component is deleted
// or selected. Both answer 1; the live-control side may install its own.
#pragma once

#include <cstdint>
#include <functional>

class SchemaObject;

struct WatchInfoHooks {
  std::function<int(uint16_t sheet, const SchemaObject* component)> componentRemoved;
  std::function<int(uint16_t sheet, uint16_t instance)> selectComponent;
};

// Installs `hooks` (an empty function keeps the default). Returns the previous ones.
WatchInfoHooks SetWatchInfoHooks(WatchInfoHooks hooks);

int WatchInfo_ComponentRemoved(uint16_t sheet, const SchemaObject* component);
int WatchInfo_SelectComponent(uint16_t sheet, uint16_t instance);
