// Netlist texts in the netlist writer's format, for the compiler's tests.
#pragma once

#include <string>
#include <vector>

std::string NetlistHeader();
// One component: class, reference, physical address, instance, x, y, plug tuples and
// constant tuples.
std::string NetlistBlock(const char* cls, const char* ref, const char* phys, int instance, int x, int y,
                         const std::vector<std::string>& plugs, const std::vector<std::string>& constants = {});
