// The IDE's process-wide objects that the foundation's documents use.
#pragma once

#include <string>

#include "commons/text/kQC_String.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/ParmsTable.h"

// Records the program and data folders that the root file names, and the user's
// settings folder (UserFolders::Settings for the program); done once at start. The
// data folder holds what is installed (the default config.xml among it) and is never
// written while the program runs; the settings folder holds the user's config.xml.
void SetApplicationFolders(const char* programFolder, const char* dataFolder, const char* settingsFolder);
const kQC_String& GetProgramFolder();
const kQC_String& GetDataFolder();
const kQC_String& GetSettingsFolder();

// The user's config.xml: the settings folder with its trailing separator, followed by
// "config.xml". The text is rebuilt by every call on the same thread: copy it before
// the next call.
const kQC_String& GetIdeConfigurationFileName();
// The default config.xml of the data folder, which the user's is made from.
std::string GetDefaultConfigurationFileName();

// The one settings object of the process.
IDEConfiguration& GetIDEConfiguration();

// The parameters that the build fills before it writes the parameters table.
ParameterTableList& GetParameterTableList();
