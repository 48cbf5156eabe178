// The project configuration file beside the workspace file (extension "pcf"): a
// 258-byte header with the file version, then the chunks of the selected target,
// the variables, the watches, the connector pins and the configuration archive,
// and an end marker. The version decides which chunks a reader expects; versions
// above 104 are refused.
#pragma once

#include <functional>

#include "commons/streams/kQC_Stream.h"
#include "commons/vars/AliasVariable.h"
#include "commons/vars/WatchManager.h"
#include "commons/xml/pinproperties.h"
#include "platform/SaveFile.h"
#include "qzstudio/serialize/ConfigurationArchive.h"

// What the file holds: the project's objects, and the board's connector pins that
// a reader starts from.
struct ProjectConfiguration {
  AliasVariableList& variables;
  WatchManager& watches;
  PinPropertiesList& pins;
  ConfigurationArchive& archive;
  std::function<void(PinPropertiesList&)> buildBoardPins;
};

constexpr uint16_t kProjectConfigurationVersion = 104;

// Writes the file when the stream stores, else reads it: 1, or 0 on a chunk that is
// not where the version puts it (or a version above 104). The stream stays open:
// its owner closes it. Short reads and writes throw kQC_FileError.
int ProjectConfigurationFile_Serialize(kQC_Stream& stream, ProjectConfiguration& project);

// Saves through a temporary file beside `path` and a rename: 1, or 0 with the old
// file intact.
int ProjectConfigurationFile_Save(const char* path, ProjectConfiguration& project);
// The first half of a save: the file written whole into the temporary file of
// `save` (begun here), which the caller commits. 1, or 0.
int ProjectConfigurationFile_Stage(platform::SaveFile& save, ProjectConfiguration& project);
// Loads the file: 1, or 0 when it cannot be opened, is cut short or does not match.
int ProjectConfigurationFile_Load(const char* path, ProjectConfiguration& project);
