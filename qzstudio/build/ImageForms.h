// The files after the link: the .img and .bin forms of the Intel HEX image, made
// by the controller link (the .bin with its program information blocks, whose
// check word comes back), and the project information file prjinfar.xml.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "qzstudio/build/BuildContext.h"

inline constexpr uint16_t kBuildCompilerVersion = 300;

// Command 29; 1 whatever the link answers (success adds its message).
int ArmBuild_CreateImage(const kQC_String& imagePath, const kQC_String& hexPath);
// Command 18 with the program information; 1 and the check word, or the link's
// non-zero result.
int ArmBuild_CreateInfoBlocks(uint32_t& checksum, const BuildUsage& usage, const BuildContext& context,
                              const kQC_String& binPath, const kQC_String& hexPath);
// prjinfar.xml; 1 when written.
int ArmBuild_CreatePiaFile(uint32_t checksum, const BuildContext& context, const BuildUsage& usage,
                           const kQC_String& path);
// Usage in hundredths of a per cent, truncated toward zero.
uint16_t UsageHundredths(float percent);
