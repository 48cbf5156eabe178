/*
 * Moves the settings between the user's XML file and two live objects, the configuration and the
 * docking layout, with a new XMLManager for each load or save. Load hands a good document to Read;
 * a damaged one goes through Restore, which sets the file aside, has MakeUserFile build another
 * and ends in the same Read. Save first loads the existing file again and writes its sections into
 * that document, so content that no saver touches survives.
 */
#include "qzstudio/mainframe/ConfigurationFile.h"

#include <cstdio>
#include <memory>

#include "commons/streams/DiagnosticLog.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/xmlmanager.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/DockingLayout.h"
#include "qzstudio/core/OutputChannels.h"

namespace {

// The name the messages fill in, not the path.
constexpr const char* kFileWord = "Tarvex_ARM";
// The document element of every config.xml.
constexpr const char* kRootPath = "/XML_kQ_Tarvex";
constexpr const char* kDockingPath = "//XML_kQ_Tarvex//configuration//ide//docking";
// What a save starts from when the file is missing or damaged.
constexpr const char* kEmptyConfiguration =
    "<?xml version=\"1.0\"?>\n"
    "<XML_kQ_Tarvex><configuration><ide><docking/></ide></configuration></XML_kQ_Tarvex>\n";

// Separates a file that cannot be opened from one with bad content: each has its own message, and
// only the second leads to Restore.
bool CanOpenForReading(const std::string& path) {
  platform::File file;
  return file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
}

void ShowFatal(const char* format) {
  platform::ShowMessage(kConfigurationMessageTitle, platform::Format(format, kFileWord));
}

// Whether the loaded document is a config.xml: its document element is config.xml's.
bool HoldsConfiguration(XMLManager& xml) {
  const std::unique_ptr<CXmlNodeWrapper> root(xml.GetNodeAtPath(kRootPath));
  return root != nullptr;
}

// One line in the build tab, the diagnostic log and on stderr.
void TellRestored(const std::string& kept) {
  const std::string text = platform::Format(
      "The settings file could not be read: it is kept as %s and the default settings were restored", kept);
  OutputWrite('W', (text + "\n").c_str());
  LogMessage(text.c_str(), __FILE__, __LINE__);
  std::fprintf(stderr, "qzstudio: %s\n", text.c_str());
}

}  // namespace

bool ConfigurationFile::ReadDefault(XMLManager& xml, const std::string& defaultPath, const std::string& dataFolder) {
  // Parsing alone is not enough: well-formed XML with another document element is refused too,
  // before anything in it is changed.
  if (xml.Load(defaultPath.c_str()) == 0 || !HoldsConfiguration(xml)) return false;
  xml.SetStandalone(0);
  IDEConfiguration::ResetUserFolders(xml, dataFolder.c_str());
  return true;
}

bool ConfigurationFile::MakeUserFile(const std::string& path, const std::string& defaultPath,
                                     const std::string& dataFolder) {
  // An existing file is accepted without looking inside, even a damaged one, so Restore has to
  // move it away before calling this.
  if (platform::IsRegularFile(path)) return true;
  const std::size_t slash = path.rfind('/');
  // The cut keeps the slash: "/u/s/config.xml" asks for "/u/s/". A bare file name has no folder to
  // make.
  if (slash != std::string::npos && !platform::MakePrivateFolders(path.substr(0, slash + 1))) return false;
  XMLManager xml;
  if (!ReadDefault(xml, defaultPath, dataFolder)) return false;
  const bool saved = xml.Save(path.c_str()) != 0;
  xml.Close();
  return saved;
}

int32_t ConfigurationFile::Load(const std::string& path, const std::string& defaultPath,
                                const std::string& programFolder, const std::string& dataFolder) {
  if (!CanOpenForReading(path)) {
    ShowFatal("FATAL: CAN'T OPEN THE XML CONFIGURATION FILE \"%s\"");
    return 0;
  }
  XMLManager xml;
  if (xml.Load(path.c_str()) != 0 && HoldsConfiguration(xml)) return Read(xml, defaultPath, programFolder, dataFolder);
  ShowFatal("FATAL: THE FILE \"%s\" WAS NOT LOADED DUE CONTENT ERRORS");
  // The data folder is only read.
  if (path == defaultPath) return 0;
  return Restore(path, defaultPath, programFolder, dataFolder);
}

int32_t ConfigurationFile::Restore(const std::string& path, const std::string& defaultPath,
                                   const std::string& programFolder, const std::string& dataFolder) {
  const std::string kept = path + ".bad";
  XMLManager xml;
  // The order matters: the rename comes first because MakeUserFile leaves an existing file alone.
  // The first step that fails ends the chain with 0, before any setting has been touched.
  if (std::rename(path.c_str(), kept.c_str()) != 0 || !MakeUserFile(path, defaultPath, dataFolder) ||
      xml.Load(path.c_str()) == 0)
    return 0;
  const int32_t read = Read(xml, defaultPath, programFolder, dataFolder);
  // Told only after Read, which makes the per-user folders, the log's among them.
  TellRestored(kept);
  return read;
}

int32_t ConfigurationFile::Read(XMLManager& xml, const std::string& defaultPath, const std::string& programFolder,
                                const std::string& dataFolder) {
  xml.SetStandalone(0);
  XMLManager defaults;
  // The gaps are filled before LoadAll sees the document. If the default cannot be read, the
  // user's document is loaded as it stands.
  if (ReadDefault(defaults, defaultPath, dataFolder)) IDEConfiguration::TakeMissingFrom(xml, defaults);
  defaults.Close();
  configuration_.LoadAll(xml, programFolder.c_str(), dataFolder.c_str());
  configuration_.MakeUserFolders();
  layout_.ReadDockingSection(xml);
  xml.Close();
  return 1;
}

void ConfigurationFile::OpenExisting(XMLManager& xml, const std::string& path) {
  if (xml.Load(path.c_str()) != 0 && HoldsConfiguration(xml)) return;
  // A missing file goes straight to the empty skeleton; one that exists but is unusable is moved
  // aside first, because Save will write to this path.
  if (platform::PathExists(path)) std::rename(path.c_str(), (path + ".bad").c_str());
  xml.LoadText(kEmptyConfiguration);
}

int32_t ConfigurationFile::Save(const std::string& path, int32_t flag, bool* written) {
  XMLManager xml;
  OpenExisting(xml, path);
  xml.SetStandalone(0);
  // Runs before WriteDockingSection so that the layout written is the current one; without a
  // callback, the layout is written as it was last set.
  if (captureLayout_) captureLayout_();
  xml.OpenPath(kDockingPath);
  layout_.WriteDockingSection(xml);
  if (flag != 0) {
    configuration_.SaveAll(xml);
  } else {
    configuration_.SaveModified(xml);
  }
  const bool ok = xml.Save(path.c_str()) != 0;
  xml.Close();
  if (written != nullptr) *written = ok;
  if (!ok) {
    const std::string text = platform::Format("FATAL: CAN'T WRITE THE XML CONFIGURATION FILE \"%s\"", path.c_str());
    OutputWrite('E', (text + "\n").c_str());
    platform::ShowMessage(kConfigurationMessageTitle, text);
  }
  return 0;
}
