// The link script link.cmd: the built-in template filled with the memory map of
// the build's configuration (ROM from the code area, RAM from the data area),
// written with CR LF line ends.
#pragma once

#include <string>

#include "qzstudio/build/BuildContext.h"

// The script's text for a memory map.
std::string LinkScriptText(uint32_t codeStart, uint32_t codeEnd, uint32_t dataStart, uint32_t dataEnd);
// Writes the script of the context's configuration to `path`; 1, or 0 when the file
// cannot be written.
int ArmBuild_WriteLinkScript(const BuildContext& context, const kQC_String& path);
