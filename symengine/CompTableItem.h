// CompTableItem: one entry of the IDE's component table (component.xml): a
// component name and the text naming what it is enabled for. The IDE owns the list
// and lends it to the library for building the component filter's keys.
#pragma once

#include "commons/text/kQC_String.h"

struct CompTableItem {
  kQC_String name;
  kQC_String enabledFor;
};
