// Netlist text in the writer's exact format: for the sheets the library check compiles
// and the compiler's tests.
#pragma once

#include <string>
#include <vector>

std::string NetlistHeader();
// One COMPONENT block with its PLUGS and CONSTANTS lines (each as written between the
// parentheses' TAB indentation) and empty VARIABLES and WATCHES.
std::string NetlistBlock(const char* cls, const char* ref, const char* phys, int instance, int x, int y,
                         const std::vector<std::string>& plugs, const std::vector<std::string>& constants = {});
// ("<name>",<type>,<node>)
std::string NetlistPlug(const char* name, const char* type, int node);
// A block with one plug: a source's output "OUT" driving `node`, or an output
// block's input "IN" reading it.
std::string NetlistSource(const char* cls, const char* type, const char* ref, int instance, int x, int y, int node);
std::string NetlistOutput(const char* cls, const char* type, const char* ref, int instance, int x, int y, int node);
