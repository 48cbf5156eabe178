/*
 * Moves the IDE's settings between the fields of the section objects and the elements of an XML
 * document, giving a default where a key is missing. Small tables bind element and attribute names
 * to field addresses; load and save go through the same tables, so both sides agree on names. The
 * XML manager holds one current section, so a path has to be opened before the reads and writes
 * meant for it. The configuration object runs the section loaders in a fixed order and marks what
 * it could not read, which keeps later saves from overwriting it. Two static functions work on
 * documents directly and use the tables just for their names and bases.
 */
#include "commons/xml/IDEConfiguration.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "commons/streams/UserFolders.h"
#include "commons/xml/xmlmanager.h"
#include "platform/File.h"
#include "platform/Format.h"

namespace {

constexpr ConfigSectionPaths kMisc = {"//XML_kQ_Tarvex//configuration//ide//misc", "//xml_standalone//ide//misc"};
constexpr ConfigSectionPaths kDocking = {"//XML_kQ_Tarvex//configuration//ide//docking",
                                         "//xml_standalone//ide//docking"};
constexpr ConfigSectionPaths kColors = {"//XML_kQ_Tarvex//configuration//ide//colors", "//xml_standalone//ide//colors"};
constexpr ConfigSectionPaths kSheet = {"//XML_kQ_Tarvex//configuration//ide//sheet", "//xml_standalone//ide//sheet"};
constexpr ConfigSectionPaths kPrinter = {"//XML_kQ_Tarvex//configuration//ide//printer",
                                         "//xml_standalone//ide//printer"};
// The standalone path keeps the "configuration" level here and for kComm, while the other
// standalone paths drop it. One form therefore cannot be derived from the other by a rule; both
// have to be spelled out.
constexpr ConfigSectionPaths kDebug = {"//XML_kQ_Tarvex//configuration//ide//debug",
                                       "//xml_standalone//configuration//ide//debug"};
constexpr ConfigSectionPaths kDirectories = {"//XML_kQ_Tarvex//configuration//directories",
                                             "//xml_standalone//directories"};
constexpr ConfigSectionPaths kComm = {"//XML_kQ_Tarvex//configuration//ide//comm",
                                      "//xml_standalone//configuration//ide//comm"};
constexpr ConfigSectionPaths kModbus = {"//XML_kQ_Tarvex//configuration//modbus", "//xml_standalone//modbus"};
constexpr ConfigSectionPaths kDevAndPeriph = {"//XML_kQ_Tarvex//configuration//devandperiph",
                                              "//xml_standalone//devandperiph"};

// A numeric setting: stored as a signed 32-bit decimal, read back into its field
// (narrow fields keep the low bits).
using NumberField = std::variant<int32_t*, uint32_t*, int16_t*, uint16_t*, uint8_t*>;

// Points into a live section object, so a table must not outlive the section it was built for. The
// tables here are built anew for each load or save.
struct NumberKey {
  const char* element;
  const char* attribute;
  NumberField field;
  // Signed like the stored decimal; a default above 2147483647 has to be given as the negative
  // number with the same bits.
  int32_t def;
};

// Assigns every field in the table, since a missing key yields its default; nothing keeps its
// earlier value.
void LoadNumbers(XMLManager& xml, const std::vector<NumberKey>& keys) {
  for (const NumberKey& key : keys) {
    const int32_t value = xml.ReadInt(key.element, key.attribute, key.def);
    // The cast takes its target type from the pointer the variant holds, so a stored 300 read into
    // a uint8_t field becomes 44.
    std::visit([value](auto* field) { *field = static_cast<std::remove_pointer_t<decltype(field)>>(value); },
               key.field);
  }
}

// An unsigned field of 2147483648 or more is written as a negative decimal. LoadNumbers casts it
// back to the same bits, so the value survives the round trip.
void SaveNumbers(XMLManager& xml, const std::vector<NumberKey>& keys) {
  for (const NumberKey& key : keys) {
    const int32_t value = std::visit([](auto* field) { return static_cast<int32_t>(*field); }, key.field);
    xml.WriteInt(key.element, key.attribute, value);
  }
}

// A folder setting in the attribute "path"; "{default}" and a missing key give
// the base folder followed by the sub-folder name. The folders a session writes
// (logs, backups, scratch files, exports) have their base among the user's own.
enum class FolderBase { Program, Data, Toolchain, UserState, UserCache, UserHome };

// Decides which folders ResetUserFolders may reset and MakeUserFolders creates; program, data and
// toolchain folders are left alone by both.
bool PerUser(FolderBase base) {
  return base == FolderBase::UserState || base == FolderBase::UserCache || base == FolderBase::UserHome;
}

// An empty `name` makes the base folder itself the default. Like NumberKey, it points into a
// section object that must outlive it.
struct FolderKey {
  const char* element;
  kQC_String* field;
  FolderBase base;
  const char* name;
};

// The switch has no default label, so a compiler can warn when a new base is added without a case.
// Toolchain leaves the switch and takes the fixed folder below.
std::string BaseFolder(FolderBase base, const kQC_String& programFolder, const kQC_String& dataFolder) {
  switch (base) {
    case FolderBase::Program: return programFolder.GetSafeString();
    case FolderBase::Data: return dataFolder.GetSafeString();
    case FolderBase::UserState: return UserFolders::State();
    case FolderBase::UserCache: return UserFolders::Cache();
    case FolderBase::UserHome: return UserFolders::Home();
    case FolderBase::Toolchain: break;
  }
  return kDefaultToolchainFolder;
}

void LoadFolders(XMLManager& xml, const std::vector<FolderKey>& keys, const kQC_String& programFolder,
                 const kQC_String& dataFolder) {
  for (const FolderKey& key : keys) {
    *key.field = xml.ReadString(key.element, "path", kDefaultFolderValue);
    // Resolving right after the read means the field holds a real path, not the placeholder. A
    // later save thus writes the resolved path into the document.
    ConfigSection::ResolveDefaultFolder(*key.field, BaseFolder(key.base, programFolder, dataFolder).c_str(), key.name);
  }
}

// The paths the current section holds for the keys ("" for a missing one).
std::vector<std::string> StoredFolders(XMLManager& xml, const std::vector<FolderKey>& keys) {
  // Holds one entry per key in the order of the keys, because SaveFolders pairs the two lists by
  // index. The std::string copies stay valid after the section is cleared.
  std::vector<std::string> stored;
  for (const FolderKey& key : keys) stored.emplace_back(xml.ReadString(key.element, "path", ""));
  return stored;
}

// Writes each folder; one the configuration does not know keeps the path `stored` gives it.
void SaveFolders(XMLManager& xml, const std::vector<FolderKey>& keys, const std::vector<std::string>& stored) {
  // `stored` must come from StoredFolders with the same keys. If a field is empty and the document
  // held "/srv/logs", that path is written back; if both are empty, the entry becomes "".
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char* folder = keys[i].field->GetSafeString();
    xml.WriteString(keys[i].element, "path", *folder != 0 ? folder : stored[i].c_str());
  }
}

// Accepts both kinds of slash. The length test comes first, so an empty path gives false without
// looking before its start.
bool EndsWithSeparator(const char* folder) {
  const std::size_t length = std::strlen(folder);
  return length > 0 && (folder[length - 1] == '/' || folder[length - 1] == '\\');
}

// Opens (creating when missing) the section element in the form the manager's
// standalone flag selects; false when it cannot be opened.
bool Open(XMLManager& xml, const ConfigSectionPaths& paths) {
  // The opened element stays current until the next Open on the same manager, and the reads and
  // writes that follow depend on it.
  xml.OpenPath(xml.IsStandalone() != 0 ? paths.standalone : paths.inConfig);
  return xml.GetSection() != nullptr;
}

// As Open, then replaces the element by an empty one placed first; the folder paths
// it held for `folders` in `stored`.
bool OpenEmpty(XMLManager& xml, const ConfigSectionPaths& paths, const std::vector<FolderKey>& folders,
               std::vector<std::string>& stored) {
  if (!Open(xml, paths)) return false;
  // Has to run before ClearSection, which removes the elements these paths are read from.
  stored = StoredFolders(xml, folders);
  return xml.ClearSection() != 0;
}

// The keys of a section that is read and rewritten whole.
struct SectionKeys {
  // Either list may be empty; a section with neither is still opened, and emptied when it is
  // saved.
  std::vector<FolderKey> folders;
  std::vector<NumberKey> numbers;
};

// When the section cannot be opened, no field is touched. On success it remains the current
// section, so a caller can read further keys from it.
int32_t LoadWholeSection(XMLManager& xml, const ConfigSectionPaths& paths, const SectionKeys& keys,
                         const kQC_String& programFolder, const kQC_String& dataFolder) {
  if (!Open(xml, paths)) return 0;
  LoadFolders(xml, keys.folders, programFolder, dataFolder);
  LoadNumbers(xml, keys.numbers);
  return 1;
}

// Empties the section element, writes the keys and clears the modified flag.
int32_t RewriteSection(ConfigSection& section, XMLManager& xml, const ConfigSectionPaths& paths,
                       const SectionKeys& keys) {
  // Children the tables do not name are lost when the element is emptied. If it cannot be opened
  // or emptied, the modified flag stays as it was. On success the section is still open, and
  // CommSection::Save relies on that to add a key.
  std::vector<std::string> stored;
  if (!OpenEmpty(xml, paths, keys.folders, stored)) return 0;
  SaveFolders(xml, keys.folders, stored);
  SaveNumbers(xml, keys.numbers);
  section.SetModified(0);
  return 1;
}

// The project folder defaults to a place under the data folder and so is not per-user; the other
// two are, and with an empty name they default to the base itself.
std::vector<FolderKey> MiscFolders(IdeOptionsSection& s) {
  return {{"folder_lastprojectdir", &s.folder_lastprojectdir, FolderBase::Data, "projects"},
          {"folder_impexp", &s.folder_impexp, FolderBase::UserHome, ""},
          {"folder_log", &s.folder_log, FolderBase::UserState, ""}};
}

// The defaults apply when a key is missing from the document, not when the object is constructed:
// srvinitacc and head_ver_ts start at 1 either way, while other tables give values that differ
// from the initial zeros.
std::vector<NumberKey> MiscNumbers(IdeOptionsSection& s) {
  return {{"splashscreen", "id", &s.splashscreen, 0},
          {"headoutparms", "head_ver_ts", &s.head_ver_ts, 1},
          {"swboot", "srvinitacc", &s.srvinitacc, 1}};
}

std::vector<NumberKey> SheetNumbers(IdeOptionsSection& s) {
  return {{"newpagecx", "value", &s.newpagecx, 2000}, {"newpagecy", "value", &s.newpagecy, 2000}};
}

std::vector<NumberKey> PrinterNumbers(IdeOptionsSection& s) {
  return {{"prt_marginL", "value", &s.prt_marginL, 1200}, {"prt_marginT", "value", &s.prt_marginT, 1200},
          {"prt_marginR", "value", &s.prt_marginR, 1200}, {"prt_marginB", "value", &s.prt_marginB, 1200},
          {"loglinks", "value", &s.loglinks, 0},          {"pinhelp", "value", &s.pinhelp, 0},
          {"nodenums", "value", &s.nodenums, 0}};
}

std::vector<NumberKey> DebugNumbers(IdeOptionsSection& s) {
  return {{"debug_win_num_fmt", "value", &s.display.debug_win_num_fmt, 1},
          {"watch_win_num_fmt", "value", &s.display.watch_win_num_fmt, 0},
          {"ani_led_pos", "value", &s.display.ani_led_pos, 1}};
}

// The sub-sections of the IDE options that hold only numbers, in their order;
// their savers update keys in place and keep other children.
struct NumberSection {
  ConfigSectionPaths paths;
  std::vector<NumberKey> keys;
};

// Load and Save both walk this list, so a section added here is read and written without further
// changes to either.
std::vector<NumberSection> NumberSections(IdeOptionsSection& s) {
  return {{kSheet, SheetNumbers(s)}, {kPrinter, PrinterNumbers(s)}, {kDebug, DebugNumbers(s)}};
}

// Colour 5, for example, is kept in the element "colorid_5".
std::string ColourElement(int n) { return platform::Format("colorid_%d", n); }

// Folders in the order the saver writes them.
std::vector<FolderKey> DirectoryFolders(DirectoriesSection& s) {
  // The library and slifiles folders share one default. Temp and backup alone have per-user bases
  // here, so they are the two that the reset and the folder creation consider.
  return {{"application", &s.application, FolderBase::Program, "bin"},
          {"appdata", &s.appdata, FolderBase::Program, "appdata"},
          {"help", &s.help, FolderBase::Program, "help"},
          {"include", &s.include, FolderBase::Program, "include"},
          {"libobj", &s.libobj, FolderBase::Program, "lib"},
          {"library", &s.library, FolderBase::Program, "library"},
          {"slifiles", &s.slifiles, FolderBase::Program, "library"},
          {"images", &s.images, FolderBase::Program, "images"},
          {"toolchain", &s.toolchain, FolderBase::Toolchain, ""},
          {"dataroot", &s.dataroot, FolderBase::Data, ""},
          {"temp", &s.temp, FolderBase::UserCache, "tmp"},
          {"backup", &s.backup, FolderBase::UserState, "bak"},
          {"project", &s.project, FolderBase::Program, "projects"}};
}

// An element and its attribute.
struct AttributeKey {
  const char* element;
  const char* attribute;
};

// The serial device's path, beside the port number.
constexpr AttributeKey kSerialDevice = {"serial_commport", "device"};
// The controller's UDP port, beside its address.
constexpr AttributeKey kControllerPort = {"lan_ip", "port"};

// Keys in the order the saver writes them.
std::vector<NumberKey> CommNumbers(CommSection& s) {
  // Several keys share the element serial_commport and differ by attribute. The default address
  // 0xC0A80164 does not fit a signed 32-bit number, so it travels as -1062731420 and is cast back
  // to the same bits on load.
  return {{"port_type", "type", &s.portType, 1},
          {"serial_commport", "port", &s.serialPort, 1},
          {"serial_commport", "baudrate", &s.serialBaudRate, 38400},
          {"serial_commport", "wordlen", &s.wordLength, 1},
          {"serial_commport", "parity", &s.parity, 0},
          {"serial_commport", "stopbits", &s.stopBits, 0},
          {"lan_adptyp", "value", &s.lanAdapterType, 1},
          {"lan_ip", "value", &s.lanAddress, static_cast<int32_t>(kDefaultControllerAddress)},
          {kControllerPort.element, kControllerPort.attribute, &s.lanPort, kDefaultControllerPort},
          {"ip_tunneling", "useserialbr", &s.tunnelUsesSerialBaudRate, 1},
          {"ip_tunneling", "baudrate", &s.tunnelBaudRate, 38400},
          {"serial_commport", "slaveaddress16", &s.stationAddress, 1}};
}

// The fields `word`, `mbch1btb` and `mbch1eof` have no key here, so the document does not carry
// them.
std::vector<NumberKey> ModbusNumbers(ModbusSection& s) {
  return {{"mbch1krnen", "value", &s.kernelEnable, 0},
          {"mbch1port", "value", &s.uartPort, 0},
          {"mbch1adr", "value", &s.stationAddress, 1},
          {"mbch1br", "value", &s.baudRate, 115200},
          {"mbch1rs485txpin", "value", &s.rs485TxPin, 0}};
}

}  // namespace

// Rows need not be sorted by id, as 14 before 12 shows. Ids without a row (0, 1, 3, 7 and 26 to
// 31) stay 0. The bytes run blue, green, red, so 0x00C0FFFF is red 255, green 255, blue 192. The
// last row must keep id 255, since it ends the walk.
const DefaultColourRow kDefaultColourRows[] = {
    {2, 0x00C0FFFF},  {4, 0x00DCF5F5},  {5, 0x00000000},  {6, 0x00000000},  {8, 0x00000000},  {9, 0x00008080},
    {10, 0x008080FF}, {11, 0x00804000}, {13, 0x00C0DCC0}, {14, 0x000000FF}, {12, 0x0098FB98}, {15, 0x00000000},
    {16, 0x0069A18B}, {17, 0x00000000}, {18, 0x00000000}, {19, 0x00000000}, {20, 0x00800000}, {21, 0x00000000},
    {22, 0x00000000}, {23, 0x00000000}, {24, 0x00000000}, {25, 0x00804040}, {255, 0},
};

// ------------------------------------------------------------------- sections

void ConfigSection::ResolveDefaultFolder(kQC_String& value, const char* base, const char* name) {
  // Just the exact placeholder is replaced; a path that merely contains it is kept as it stands.
  if (value != kDefaultFolderValue) return;
  std::string folder = base != nullptr ? base : "";
  if (name != nullptr && *name != 0) {
    // Adds a slash when the base lacks one, so "/opt/ide" and "/opt/ide/" with the name "bin" both
    // give "/opt/ide/bin".
    if (!EndsWithSeparator(folder.c_str())) folder += '/';
    folder += name;
  }
  value = folder.c_str();
}

int32_t IdeOptionsSection::ApplyDefaultColours(const DefaultColourRow* rows) {
  // Clearing first keeps colours of an earlier table from surviving under ids that the new one
  // omits. A null table leaves all 32 at zero.
  std::fill(std::begin(defaultColours), std::end(defaultColours), 0u);
  for (; rows != nullptr && rows->id != 255; ++rows) {
    // Ids from 32 to 254 are skipped, which keeps the write inside the 32-entry array.
    if (rows->id < 32) defaultColours[rows->id] = rows->colour;
  }
  return 1;
}

// Reads several elements in turn. A failure partway returns 0 but leaves the fields read up to
// then changed. The default colours must be in place beforehand, as the colour loop falls back on
// them.
int32_t IdeOptionsSection::Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder) {
  if (!Open(xml, kMisc)) return 0;
  active_target = xml.ReadString("active_target", "value", "");
  LoadFolders(xml, MiscFolders(*this), programFolder, dataFolder);
  LoadNumbers(xml, MiscNumbers(*this));
  // No docking key is read; opening it makes sure the element is there. Colours is opened last and
  // so is the current section for the loop below.
  if (!Open(xml, kDocking) || !Open(xml, kColors)) return 0;
  for (int n = 0; n < 32; ++n) {
    display.colours[n].colour =
        static_cast<uint32_t>(xml.ReadInt(ColourElement(n).c_str(), "rgb", static_cast<int32_t>(defaultColours[n])));
    // Set for all 32 slots, including those that took their default, so a save after a load writes
    // each colour out.
    display.colours[n].present = 1;
  }
  for (const NumberSection& section : NumberSections(*this)) {
    if (!Open(xml, section.paths)) return 0;
    LoadNumbers(xml, section.keys);
  }
  return 1;
}

// Misc is emptied and rewritten, while the colour and number sections are updated in place.
int32_t IdeOptionsSection::Save(XMLManager& xml) {
  const std::vector<FolderKey> folders = MiscFolders(*this);
  std::vector<std::string> stored;
  if (!OpenEmpty(xml, kMisc, folders, stored)) return 0;
  xml.WriteString("active_target", "value", active_target.GetSafeString());
  SaveFolders(xml, folders, stored);
  SaveNumbers(xml, MiscNumbers(*this));
  xml.WriteInt("complibrary", "load_under_dev", load_under_dev);
  // Opened without clearing, so a slot whose `present` is 0 keeps whatever the document holds for
  // it.
  if (!Open(xml, kColors)) return 0;
  for (int n = 0; n < 32; ++n) {
    if (display.colours[n].present != 0) {
      xml.WriteInt(ColourElement(n).c_str(), "rgb", static_cast<int32_t>(display.colours[n].colour));
    }
  }
  for (const NumberSection& section : NumberSections(*this)) {
    if (!Open(xml, section.paths)) return 0;
    SaveNumbers(xml, section.keys);
  }
  // Reached when all the sections were opened. An earlier return leaves the flag as it was, even
  // though misc may already have been rewritten.
  SetModified(0);
  return 1;
}

int32_t DirectoriesSection::Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder) {
  return LoadWholeSection(xml, kDirectories, {DirectoryFolders(*this), {}}, programFolder, dataFolder);
}

int32_t DirectoriesSection::Save(XMLManager& xml) {
  return RewriteSection(*this, xml, kDirectories, {DirectoryFolders(*this), {}});
}

int32_t CommSection::Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder) {
  if (LoadWholeSection(xml, kComm, {{}, CommNumbers(*this)}, programFolder, dataFolder) == 0) return 0;
  // Reads from the comm element, which LoadWholeSection left open.
  serialDevice = xml.ReadString(kSerialDevice.element, kSerialDevice.attribute, "");
  // A stored port that names no UDP port is the controller's own, not its low 16 bits.
  const int32_t port = xml.ReadInt(kControllerPort.element, kControllerPort.attribute, kDefaultControllerPort);
  // LoadNumbers has already cut the stored number to 16 bits, so the full value is read again to
  // judge it. A stored 70000 would have become 4464; it gives 1855 instead, as do 0 and negative
  // numbers.
  if (port < 1 || port > 65535) lanPort = kDefaultControllerPort;
  return 1;
}

int32_t CommSection::Save(XMLManager& xml) {
  if (RewriteSection(*this, xml, kComm, {{}, CommNumbers(*this)}) == 0) return 0;
  // Must follow RewriteSection, which empties the element and would wipe this attribute if it were
  // written earlier. It goes into the section left open there.
  xml.WriteString(kSerialDevice.element, kSerialDevice.attribute, serialDevice.GetSafeString());
  return 1;
}

int32_t ModbusSection::Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder) {
  // Has no key in the document, so it is reset on each load, even when the section then cannot be
  // opened.
  word = 0;
  return LoadWholeSection(xml, kModbus, {{}, ModbusNumbers(*this)}, programFolder, dataFolder);
}

int32_t ModbusSection::Save(XMLManager& xml) { return RewriteSection(*this, xml, kModbus, {{}, ModbusNumbers(*this)}); }

// With no keys to read, this does no more than open the element, creating it when missing.
int32_t DevAndPeriphSection::Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder) {
  return LoadWholeSection(xml, kDevAndPeriph, {}, programFolder, dataFolder);
}

// Leaves the element empty: the tables are empty, so nothing is written after the clearing. The
// pwm values stay in memory.
int32_t DevAndPeriphSection::Save(XMLManager& xml) { return RewriteSection(*this, xml, kDevAndPeriph, {}); }

// ------------------------------------------------------------- configuration

IDEConfiguration::IDEConfiguration() { ideOptions.ApplyDefaultColours(kDefaultColourRows); }

// Plain member-wise assignment, so a field added to a section is copied without a change here.
IDEConfiguration& IDEConfiguration::CopyFrom(const IDEConfiguration& other) {
  if (&other != this) *this = other;
  return *this;
}

int32_t IDEConfiguration::LoadAll(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder) {
  // The order must match the case numbers below, because one index picks both the loader and the
  // section to mark. ConfigSection declares no virtual Load, hence the switch. The devices and
  // peripherals section is not among them and is not marked unread here.
  ConfigSection* const order[] = {&ideOptions, &directories, &comm, &modbus};
  const auto load = [&](std::size_t index) -> int32_t {
    switch (index) {
      case 0: return ideOptions.Load(xml, programFolder, dataFolder);
      case 1: return directories.Load(xml, programFolder, dataFolder);
      case 2: return comm.Load(xml, programFolder, dataFolder);
      default: return modbus.Load(xml, programFolder, dataFolder);
    }
  };
  // Cleared up front so that marks from an earlier failed load do not block saving after a
  // successful one.
  for (ConfigSection* section : order) section->SetUnread(false);
  for (std::size_t i = 0; i < std::size(order); ++i) {
    if (load(i) != 0) continue;
    // If comm fails (index 2), comm and modbus are marked unread, while the IDE options and
    // directories can still be saved.
    for (std::size_t rest = i; rest < std::size(order); ++rest) order[rest]->SetUnread(true);
    return 0;
  }
  return 1;
}

// A template because each section type has its own non-virtual Save. The result of Save is
// dropped, so callers cannot tell from it whether the section was written; a section that could
// not be opened keeps its modified flag.
template <class Section>
void IDEConfiguration::SaveRead(Section& section, XMLManager& xml) {
  if (!section.IsUnread()) section.Save(xml);
}

int32_t IDEConfiguration::SaveAll(XMLManager& xml) {
  SaveRead(directories, xml);
  SaveRead(ideOptions, xml);
  SaveRead(comm, xml);
  SaveRead(devAndPeriph, xml);
  return 1;
}

int32_t IDEConfiguration::SaveModified(XMLManager& xml) {
  if (ideOptions.IsModified() != 0) SaveRead(ideOptions, xml);
  if (directories.IsModified() != 0) SaveRead(directories, xml);
  if (comm.IsModified() != 0) SaveRead(comm, xml);
  // The saver clears this flag again on success. It remains set when the save does not go through,
  // and the same holds for modbus below, also when that one is unread.
  devAndPeriph.SetModified(1);
  SaveRead(devAndPeriph, xml);
  modbus.SetModified(1);
  SaveRead(modbus, xml);
  return 1;
}

int32_t IDEConfiguration::ResetUserFolders(XMLManager& xml, const char* dataFolder) {
  std::string inside = dataFolder != nullptr ? dataFolder : "";
  // An empty data folder would become "/" below and match every absolute path, so nothing is reset
  // in that case.
  if (inside.empty()) return 0;
  // The closing slash makes the prefix test stop at a folder boundary: with "/data/", the path
  // "/data/tmp" matches and "/database/tmp" does not.
  if (!EndsWithSeparator(inside.c_str())) inside += '/';
  // Temporary objects that give the tables fields to point at; just the element names and bases
  // are used, and no setting of a running configuration is touched.
  IdeOptionsSection options;
  DirectoriesSection folders;
  const std::pair<ConfigSectionPaths, std::vector<FolderKey>> sections[] = {{kMisc, MiscFolders(options)},
                                                                            {kDirectories, DirectoryFolders(folders)}};
  int32_t reset = 0;
  for (const auto& [paths, keys] : sections) {
    if (!Open(xml, paths)) continue;
    for (const FolderKey& key : keys) {
      if (!PerUser(key.base)) continue;
      std::string folder = xml.ReadString(key.element, "path", kDefaultFolderValue);
      // With the slash added, a path equal to the data folder itself also counts as inside it.
      if (!EndsWithSeparator(folder.c_str())) folder += '/';
      // Searching backwards from position 0 can match at the very start only, so this is a prefix
      // test. It compares text: links and ".." are not resolved.
      if (folder.rfind(inside, 0) != 0) continue;
      xml.WriteString(key.element, "path", kDefaultFolderValue);
      ++reset;
    }
  }
  return reset;
}

int32_t IDEConfiguration::TakeMissingFrom(XMLManager& xml, XMLManager& defaults) {
  int32_t taken = 0;
  for (const ConfigSectionPaths& paths :
       {kMisc, kDocking, kColors, kSheet, kPrinter, kDebug, kDirectories, kComm, kModbus}) {
    // The lookup must come before Open, which creates a missing element and would make each
    // section look present. The unique_ptr frees the returned wrapper.
    const std::unique_ptr<CXmlNodeWrapper> own(xml.GetNodeAtPath(paths.inConfig));
    const std::unique_ptr<CXmlNodeWrapper> given(defaults.GetNodeAtPath(paths.inConfig));
    if (own != nullptr || given == nullptr || !Open(xml, paths)) continue;
    taken += xml.GetSection()->AppendCopiesOf(given->GetNodePointer());
  }
  IdeOptionsSection options;
  DirectoriesSection folders;
  const std::pair<ConfigSectionPaths, std::vector<FolderKey>> sections[] = {{kMisc, MiscFolders(options)},
                                                                            {kDirectories, DirectoryFolders(folders)}};
  // Runs after the whole-section pass, so folders that came with a copied section are already
  // filled and are not counted again.
  for (const auto& [paths, keys] : sections) {
    if (!Open(defaults, paths)) continue;
    const std::vector<std::string> given = StoredFolders(defaults, keys);
    if (!Open(xml, paths)) continue;
    const std::vector<std::string> own = StoredFolders(xml, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A user's entry of "{default}" is not empty and is therefore kept. An entry the default
      // document lacks or leaves empty has nothing to offer.
      if (!own[i].empty() || given[i].empty()) continue;
      xml.WriteString(keys[i].element, "path", given[i].c_str());
      ++taken;
    }
  }
  return taken;
}

// Works on the fields, so the configuration should be loaded first; before that the folder fields
// are empty and are skipped.
int32_t IDEConfiguration::MakeUserFolders() {
  int32_t missing = 0;
  // The list copies the tables, but their pointers still address this object's own fields.
  for (const std::vector<FolderKey>& keys : {MiscFolders(ideOptions), DirectoryFolders(directories)}) {
    for (const FolderKey& key : keys) {
      const char* folder = key.field->GetSafeString();
      if (PerUser(key.base) && *folder != 0 && !platform::MakePrivateFolders(folder)) ++missing;
    }
  }
  return missing;
}

int32_t IDEConfiguration::FindInitialProjectFolder(kQC_String& out) const {
  // HOME may be unset, which gives a null pointer; it is replaced by "" below and skipped like any
  // other empty candidate.
  const char* home = std::getenv("HOME");
  for (const char* folder : {ideOptions.folder_lastprojectdir.GetSafeString(), directories.project.GetSafeString(),
                             home != nullptr ? home : ""}) {
    std::error_code error;
    // The error_code overload does not throw, so a folder that cannot be examined counts as absent
    // and the next candidate is tried. A path that names a regular file is passed over as well.
    if (*folder != 0 && std::filesystem::is_directory(folder, error)) {
      out = folder;
      return 1;
    }
  }
  // `out` keeps its earlier value when no candidate exists.
  return 0;
}
