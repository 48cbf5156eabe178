/*
 * Builds netlist text by plain concatenation: the header opens a sheet, and component blocks
 * follow, each ending in a blank line so that they can be appended as they are. The source and
 * output helpers make a single plug line and wrap it in a block without constants. The closing END
 * line is not written here.
 */
#include "fbdc/netlist/NetlistText.h"

#include "platform/Format.h"

std::string NetlistHeader() {
  return ";" + std::string(67, '-') + "\n; FBD/LADDER diagram netlist\n;" + std::string(67, '-') +
         "\n\nGLOBALS\nENDGLOBALS\n\n";
}

std::string NetlistBlock(const char* cls, const char* ref, const char* phys, int instance, int x, int y,
                         const std::vector<std::string>& plugs, const std::vector<std::string>& constants) {
  std::string text =
      platform::Format("COMPONENT(\"%s\",\"%s\",\"%s\",%d,%d,%d)\n\tPLUGS\n", cls, ref, phys, instance, x, y);
  for (const std::string& p : plugs) text += "\t\t" + p + "\n";
  text += "\tENDPLUGS\n\tCONSTANTS\n";
  for (const std::string& c : constants) text += "\t\t" + c + "\n";
  return text + "\tENDCONSTANTS\n\tVARIABLES\n\tENDVARIABLES\n\tWATCHES\n\tENDWATCHES\nENDCOMPONENT\n\n";
}

std::string NetlistPlug(const char* name, const char* type, int node) {
  // The type goes in without quotes: name X, type BOOL and node 7 give ("X",BOOL,7).
  return platform::Format("(\"%s\",%s,%d)", name, type, node);
}

std::string NetlistSource(const char* cls, const char* type, const char* ref, int instance, int x, int y, int node) {
  return NetlistBlock(cls, ref, "", instance, x, y, {NetlistPlug("OUT", type, node)});
}

std::string NetlistOutput(const char* cls, const char* type, const char* ref, int instance, int x, int y, int node) {
  return NetlistBlock(cls, ref, "", instance, x, y, {NetlistPlug("IN", type, node)});
}
