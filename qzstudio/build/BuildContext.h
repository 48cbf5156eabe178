// The one record of the running build: the project's folders and names, the
// message counts, the memory layout of the last good link, the object and
// library lists, the configuration taken when the compile started and the usage
// of the last good link. Also the small utilities the build and the script
// compile share: the output folders, the abort message and the message counts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commons/text/kQC_String.h"

// Selects the preprocessing and the assembly: first code 2 with second code
// 0x8001 preprocesses with cc1 for Cortex-M3 and assembles the result; 0x8000
// assembles the source directly for the ARM7TDMI.
struct BuildDescriptor {
  uint16_t first = 2;
  uint16_t second = 0x8001;
};

inline constexpr uint32_t kDefaultCodeStart = 0x50000;
inline constexpr uint32_t kDefaultCodeEnd = 0x6FFFF;
inline constexpr uint32_t kDefaultDataStart = 0x10007200;
inline constexpr uint32_t kDefaultDataEnd = 0x10007FFF;

// The flags of the build's progress records.
inline constexpr uint32_t kBuildProgressFlags = 0x1C;

// What the build reads of the configuration, copied when the compile starts.
struct BuildConfiguration {
  kQC_String libobjFolder;
  kQC_String toolchainFolder;
  BuildDescriptor descriptor;
  uint32_t codeStart = kDefaultCodeStart;
  uint32_t codeEnd = kDefaultCodeEnd;
  uint32_t dataStart = kDefaultDataStart;
  uint32_t dataEnd = kDefaultDataEnd;
  kQC_String linkScriptPath;  // set by the link step
  bool timeStamps = false;    // time stamps in generated files (-t1)
  unsigned toolWaitMs = 20000;
  unsigned toolRuns = 0;    // tool runs at once: 0 one per core, 1 one after another
  bool keepObjects = true;  // outputs of unchanged tool runs taken back from the object folder
};

class AssemblyBatch;
struct KeptTakes;

// Code and data usage of a good link, in per cent.
struct BuildUsage {
  int32_t valid = 0;
  float codePercent = 0;
  float dataPercent = 0;
};

struct BuildContext {
  kQC_String projectFolder;
  kQC_String outputFolder;
  kQC_String listingFolder;
  kQC_String objectFolder;
  kQC_String projectName;
  kQC_String workspacePath;
  kQC_String workspaceFolder;
  int32_t errorCount = 0;
  int32_t warningCount = 0;
  int32_t messageCount = 0;
  uint32_t codeStart = 0;
  uint32_t codeEnd = 0;
  uint32_t ramStart = 0;
  uint32_t ramEnd = 0;
  std::vector<std::string> objects;
  std::vector<std::string> libraries;
  BuildConfiguration config;
  uint32_t timeStamp = 0;
  BuildUsage usage;
  // Time the last build spent in tool runs.
  std::chrono::steady_clock::duration toolTime{};
  // Receives the usage of a good link (the performance monitor pane).
  std::function<void(const BuildUsage&)> usageSink;
  // The assemblies of the running build, run side by side (none outside a build).
  std::shared_ptr<AssemblyBatch> assemblies;
  // What the running build took back from its kept outputs (none outside a build).
  std::shared_ptr<KeptTakes> keptTakes;
};

// The one context of the program.
BuildContext& GetBuildContext();

// The fields the compile start fills: the project's name, file and folder from the
// workspace state, the folders and the toolchain from the IDE configuration, the
// descriptor 2 and 0x8001, and the memory map (the defaults, each pair replaced by
// the target description's segment 'C' or 'D' when there is one).
void ArmBuild_InitContext(BuildContext& context);

// The project's name, file and folder from the open workspace, the toolchain folder
// from the IDE configuration and the descriptor 2 and 0x8001 (a script compiled
// outside a build takes these).
void ArmBuild_TakeWorkspace(BuildContext& context);

// Makes sure the project folder ends in a separator, creates "Out", "Lst" and "Obj"
// below it and sets the three folders; 1.
int ArmBuild_SetOutputFolders(BuildContext& context);
// Pushes the common error codes::kCompilationAborted ("SYS").
void ArmBuild_PushAbortMessage();
// The error, warning and message counts of the message centre into the context.
void ArmBuild_GetMessageCounts(BuildContext& context);
