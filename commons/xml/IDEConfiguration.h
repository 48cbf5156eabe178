// IDEConfiguration: the IDE's own settings, kept in the user's config.xml (made from
// the default config.xml of the data folder).
//
// Each section of the file is a small object with a loader and a saver that address
// one element of the document by path. Loading never marks a section modified: a
// missing key silently yields its default. Whoever changes a field sets the
// modified flag of its section and has the main frame save; savers clear the flag.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/xml/TargetInfo.h"

class XMLManager;

// A folder setting of this value stands for the folder's default place.
inline constexpr const char* kDefaultFolderValue = "{default}";

// The two paths of a section: inside config.xml, and in a standalone document.
struct ConfigSectionPaths {
  const char* inConfig;
  const char* standalone;
};

class ConfigSection {
 public:
  void SetModified(int32_t value) { modified_ = value; }
  int32_t IsModified() const { return modified_; }
  // Set when a load stopped before or inside this section: the document keeps what it
  // held for it, and the configuration's saves leave the section as it is.
  void SetUnread(bool value) { unread_ = value; }
  bool IsUnread() const { return unread_; }

  // A value of exactly "{default}" becomes `base`, followed by `name` behind a
  // separator when `name` is not empty. Never marks anything modified.
  static void ResolveDefaultFolder(kQC_String& value, const char* base, const char* name);

 private:
  int32_t modified_ = 0;
  bool unread_ = false;
};

// One colour slot of the display options.
struct DisplayColour {
  int32_t present = 0;
  uint32_t colour = 0;  // 0x00BBGGRR
};

// The display options that the environment dialog edits as a whole.
struct DisplayOptions {
  static constexpr uint32_t kRecordSize = 2317;
  uint32_t size = kRecordSize;
  DisplayColour colours[32];
  int32_t debug_win_num_fmt = 0;
  int32_t watch_win_num_fmt = 0;
  uint8_t ani_led_pos = 0;
};

// One row of a default colour table: colour id and colour; a row with id 255 ends it.
struct DefaultColourRow {
  uint8_t id;
  uint32_t colour;
};

// The default colours that the main frame applies at start, ending with id 255.
extern const DefaultColourRow kDefaultColourRows[];

class IdeOptionsSection : public ConfigSection {
 public:
  // Zeroes the default colour table, then stores each row's colour at its id up to
  // the row with id 255; returns 1.
  int32_t ApplyDefaultColours(const DefaultColourRow* rows);
  int32_t Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder);
  int32_t Save(XMLManager& xml);

  uint32_t defaultColours[32] = {};
  kQC_String active_target;
  kQC_String folder_impexp;
  kQC_String folder_lastprojectdir;
  kQC_String folder_log;
  int32_t nodenums = 0;
  int32_t loglinks = 0;
  int32_t pinhelp = 0;
  DisplayOptions display;
  // The sheet-setup record ([0] to [5]: the in-use, largest and current sheet
  // sizes, X then Y) is kept in memory only; [6] and [7] are newpagecx and newpagecy.
  int16_t sheetSizes[6] = {};
  int16_t newpagecx = 0;
  int16_t newpagecy = 0;
  int16_t prt_marginL = 0;
  int16_t prt_marginT = 0;
  int16_t prt_marginR = 0;
  int16_t prt_marginB = 0;
  uint16_t splashscreen = 0;
  int32_t head_ver_ts = 1;
  int32_t srvinitacc = 1;
  int32_t load_under_dev = 0;
};

class DirectoriesSection : public ConfigSection {
 public:
  int32_t Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder);
  int32_t Save(XMLManager& xml);

  kQC_String application;
  kQC_String appdata;
  kQC_String help;
  kQC_String libobj;
  kQC_String include;
  kQC_String library;
  kQC_String slifiles;
  kQC_String images;
  kQC_String toolchain;
  kQC_String dataroot;
  kQC_String temp;
  kQC_String backup;
  kQC_String project;
};

// The folder of the GNU ARM tools (Debian's arm-none-eabi packages).
constexpr const char* kDefaultToolchainFolder = "/usr/bin";

// The controller's LAN address until one is configured: 192.168.1.100.
constexpr uint32_t kDefaultControllerAddress = 0xC0A80164;
// The controller's UDP port until one is configured (and in files older than the
// key): the port a controller serves its link on.
constexpr uint16_t kDefaultControllerPort = 1855;

class CommSection : public ConfigSection {
 public:
  int32_t Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder);
  int32_t Save(XMLManager& xml);

  uint8_t serialPort = 0;
  // The serial port's device path ("/dev/ttyUSB0"); empty: the port number's device.
  kQC_String serialDevice;
  uint8_t portType = 0;
  uint32_t serialBaudRate = 0;
  uint8_t wordLength = 0;
  uint8_t parity = 0;
  uint8_t stopBits = 0;
  uint16_t lanAdapterType = 0;
  uint32_t lanAddress = 0;                    // IPv4, first octet in the most significant byte
  uint16_t lanPort = kDefaultControllerPort;  // the controller's UDP port
  int32_t tunnelUsesSerialBaudRate = 0;
  uint32_t tunnelBaudRate = 0;
  uint16_t stationAddress = 0;
};

class ModbusSection : public ConfigSection {
 public:
  int32_t Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder);
  int32_t Save(XMLManager& xml);

  int32_t word = 0;
  uint8_t kernelEnable = 0;
  uint8_t uartPort = 0;
  uint32_t baudRate = 0;
  uint8_t stationAddress = 0;
  uint8_t rs485TxPin = 0;
  // Set by the MODBUS page; they go into the parameters table, not into config.xml.
  uint16_t mbch1btb = 0;
  uint16_t mbch1eof = 0;
};

// Filled by the build from the project; they go into the parameters table.
class DevAndPeriphSection : public ConfigSection {
 public:
  int32_t Load(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder);
  int32_t Save(XMLManager& xml);

  uint32_t pwm1freq = 0;
  uint32_t pwm1steps = 0;
};

class IDEConfiguration {
 public:
  IDEConfiguration();

  // The loaders the main frame runs at start, in its order (IDE options,
  // directories, communication, MODBUS); stops at the first section that cannot
  // be opened and returns 0. That section and the ones after it are marked unread:
  // the saves below leave them in the document as the file held them.
  int32_t LoadAll(XMLManager& xml, const kQC_String& programFolder, const kQC_String& dataFolder);
  // Every section but MODBUS (and the unread ones), unconditionally; returns 1.
  int32_t SaveAll(XMLManager& xml);
  // The modified sections, and always MODBUS and devices and peripherals (but no
  // unread section); returns 1.
  int32_t SaveModified(XMLManager& xml);
  // A deep copy of every section (values and modified and unread flags) and of the
  // target information; never fails. Answers this object.
  IDEConfiguration& CopyFrom(const IDEConfiguration& other);
  // The user's copy of a document that names the per-user folders (scratch files,
  // backups, logs, imports and exports) inside the data folder, as the default and
  // the files of older builds do: each of them becomes "{default}", the user's own
  // place (UserFolders). The count changed.
  static int32_t ResetUserFolders(XMLManager& xml, const char* dataFolder);
  // Fills the user's document `xml` from the default document `defaults` (both in the
  // config.xml form of the paths): each section element the user's lacks is copied
  // whole, and each folder entry of the folder sections that it lacks or leaves empty
  // takes the default's path. The count of sections and folders taken.
  static int32_t TakeMissingFrom(XMLManager& xml, XMLManager& defaults);
  // Makes the per-user folders the configuration names (with the folders above them);
  // the count of those that could not be made.
  int32_t MakeUserFolders();
  // The last project folder, else the projects folder, else the user's home folder:
  // the first that exists. 1 and the folder in `out`, or 0.
  int32_t FindInitialProjectFolder(kQC_String& out) const;

  IdeOptionsSection ideOptions;
  DirectoriesSection directories;
  CommSection comm;
  ModbusSection modbus;
  DevAndPeriphSection devAndPeriph;
  TargetInfo targetInfo;

 private:
  template <class Section>
  static void SaveRead(Section& section, XMLManager& xml);
};
