// The IDE's process-wide objects that the foundation's documents use.
#pragma once

#include "commons/text/kQC_String.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/ParmsTable.h"

// Records the program and data folders that the root file names; done once at start.
void SetApplicationFolders(const char* programFolder, const char* dataFolder);
const kQC_String& GetProgramFolder();
const kQC_String& GetDataFolder();

// The data folder with its trailing separator, followed by "config.xml". The text
// is rebuilt by every call on the same thread: copy it before the next call.
const kQC_String& GetIdeConfigurationFileName();

// The one settings object of the process.
IDEConfiguration& GetIDEConfiguration();

// The parameters that the build fills before it writes the parameters table.
ParameterTableList& GetParameterTableList();
