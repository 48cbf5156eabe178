// The GNU ARM toolchain runs of the build: cc1 and as on one assembler source, ld
// under the generated link script and objcopy to Intel HEX. Each tool runs as a
// child process from an argument vector (no shell) with an empty environment and
// its output captured; every line a tool prints becomes an error of the build
// ("GNU" 15001), and a tool still running when the wait ends is stopped and
// counted as an error too.
#pragma once

#include <cstdint>
#include <string>

#include "commons/os/kqprcs.h"
#include "qzstudio/build/BuildContext.h"

inline constexpr uint16_t kToolLineError = 15001;

enum class ArmTool { Cc1, As, Ld, Objcopy };

// The program of a tool in a toolchain folder: its arm-none-eabi- as, ld or
// objcopy when the folder holds it, else the plain name; for cc1 the folder's own
// cc1, else the one the folder's arm-none-eabi-gcc reports.
std::string ArmToolPath(const kQC_String& folder, ArmTool tool);

class ARMCompileProcess : public kQC_Process {
 public:
  // Every captured line that is not empty becomes a compiler message: an error
  // with bit 0 of `flags`, else information. 1.
  int ProcessOutput(int flags) override;
};

ARMCompileProcess& GetArmCompileProcess();

// One run of a tool of `toolchainFolder` in `folder`: 1 after it ran (exit code in `exitCode`), 0 when its
// pipe could not be made; a run that did not end in time counts one error.
int ArmBuild_RunProgram(BuildContext& context, const kQC_String& toolchainFolder, ArmTool tool,
                        const std::string& arguments, const kQC_String& folder, uint32_t& exitCode);

// Preprocesses and assembles `source` by the descriptor; 1 after the runs, 0 when a
// pipe could not be made. `exitCode` is the last run's.
int ArmBuild_RunTool(BuildContext& context, const kQC_String& toolchainFolder, const kQC_String& workingFolder,
                     const kQC_String& source, const kQC_String& object, const kQC_String& listing, uint32_t& exitCode);
// Assembles a source; its object path into `object` when given. Failures are
// counted in the message centre; 0 always.
int ArmBuild_Assemble(kQC_String* object, const kQC_String& source, BuildContext& context);
// Writes link.cmd and links the context's objects and libraries; 1 when ld ended
// with exit code 0.
int ArmBuild_Link(const kQC_String& image, const kQC_String& map, BuildContext& context);
// 1 when objcopy converted the image to Intel HEX with exit code 0.
int ArmBuild_MakeHex(const kQC_String& hex, const kQC_String& image, BuildContext& context);

// The object, listing and preprocessed paths of a source: its folder and title with
// ".obj", ".lst" and ".tmp".
kQC_String ArmBuild_ObjectPath(const kQC_String& source, const char* extension);
