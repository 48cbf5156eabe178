// IOResourceTable: look-up tables of the modules and I/O resources that a project's
// configuration archive lists under "\IO_CONFIGURATION\".
//
// The walk takes the first child of "\IO_CONFIGURATION\" and its subtree. Nodes
// whose names start with 'M' are modules, with 'R' resources. Their data are runs
// of counted texts (one length byte, then the characters):
//   module:   six texts of at most 16, 64, 16, 4, 64 and 4 characters; the fifth is
//             a parameter text that may hold a "CODE=<number>" setting;
//   resource: a 2-byte header when the second byte is 0 (the new form), then two
//             texts (16, 16), the kind letter, three texts (32, 32, 16), in the new
//             form a port text (8), the direction letter ('I' or 'Q'), in the new
//             form the polarity letter ('+' or '-') and the enable letter ('E' or
//             'D') and a 16-bit bit number, then three texts (8, 16, 64) and one
//             final byte. The old form has polarity '+', enable 'E' and bit 0.
// A stored text longer than its field is cut to the field. A record that ends
// before its last field, and a resource without a name, are not taken
// (GetRejectedCount).
//
// Kinds: 'P', 'S' and 'V' are resources (flag 0), 'T' resources with flag 128,
// 'M' with flag 64; 'O' is an alias of the module ("@@<name>@@<module index>"),
// 'G' a global alias (the name itself). A resource or alias the tables cannot take
// is reported as "***** RESOURCE TABLE FULL *****" and dropped.
#pragma once

#include <cstdint>

#include "commons/archive/HashTable.h"
#include "commons/vars/BlockList.h"

class ArchivePlus;

// The message centre's push (text, kind, source tag, code), as DLL_MessagePush.
using MessagePushFunction = unsigned char (*)(const char* text, char kind, const char* tag, unsigned short code);

struct IOModuleEntry {
  int32_t index = 0;  // 1 for the first module of the walk
  int32_t code = 0;   // the parameter text's CODE setting, 0 without one
  char name[17] = {};
  char description[65] = {};
  char type[17] = {};
  char version[5] = {};
  char parameters[65] = {};
  char tail[5] = {};
};

struct IOResourceEntry {
  int32_t moduleIndex = 0;
  uint8_t flag = 0;  // 0, 64 ('M') or 128 ('T')
  char id[17] = {};
  char module[17] = {};
  char kind = 0;
  char target[33] = {};  // the text an alias of this record stands for
  char name[33] = {};
  char typeName[17] = {};
  char port[9] = {};
  char direction = 0;
  char polarity = 0;
  char enable = 0;
  uint16_t bitNumber = 0;
  char address[9] = {};
  char label[17] = {};
  char comment[65] = {};
  uint8_t last = 0;
  uint16_t dataType = 0;  // IEC type code of typeName
};

// The masks of one port, one bit per resource bit number (0 to 15).
struct IOPortMask {
  uint8_t resources = 0;   // resources on the port (up to 255)
  uint16_t used = 0;       // bits that some resource names
  uint16_t direction = 0;  // set: input
  uint16_t polarity = 0;   // set: normal
  uint16_t enable = 0;     // set: enabled
  uint16_t highestBit = 0;
};

class IOResourceTable {
 public:
  static constexpr uint16_t kPortMaskBuckets = 16;
  static constexpr const char* kTableFullText = "***** RESOURCE TABLE FULL *****";

  // Table sizes in buckets; push receives the reports (none: they are dropped).
  IOResourceTable(uint16_t resourceSize, uint16_t aliasSize, MessagePushFunction push);
  IOResourceTable(const IOResourceTable&) = delete;
  IOResourceTable& operator=(const IOResourceTable&) = delete;

  // With bit 0 of flags: rebuilds the tables from an archive image. 1, or 0 when
  // the tables or the archive cannot be made. Without bit 0 nothing happens (1).
  int Build(const void* data, uint32_t size, uint32_t flags);
  // The same for an open archive, taking only the resource kinds 'S', 'V', 'T', 'M'.
  int BuildFromArchive(ArchivePlus& archive);

  // Resources, aliases and port masks by position (in key order) or by name; the
  // records are copied out: true when found.
  uint16_t GetResourceCount() const { return resources_.GetCount(); }
  bool GetResource(uint16_t position, IOResourceEntry* out) const;
  bool FindResource(const char* name, IOResourceEntry* out) const;
  uint16_t GetAliasCount() const { return aliases_.GetCount(); }
  // The alias key at a position, or null.
  const char* GetAliasKey(uint16_t position) const;
  // The text an alias stands for, or null.
  const char* FindAlias(const char* key) const;
  int GetModuleCount() const { return modules_.GetCount(); }
  bool GetModule(int index, IOModuleEntry* out) const;
  uint16_t GetPortMaskCount() const { return portMasks_.GetCount(); }
  // The port name at a position, or null.
  const char* GetPortName(uint16_t position) const;
  bool FindPortMask(const char* port, IOPortMask* out) const;
  // Nodes whose data could not be decoded in the last build.
  int GetRejectedCount() const { return rejected_; }

 private:
  enum class Source { kImage, kArchive };
  int Rebuild(ArchivePlus& archive, Source source);
  bool MakeTables();
  void Walk(ArchivePlus& archive, Source source);
  void AddModule(const uint8_t* data, uint32_t size, int32_t index);
  void AddResource(const uint8_t* data, uint32_t size, int32_t moduleIndex, Source source);
  void StoreResource(IOResourceEntry& entry);
  void BuildPortMasks();
  void ReportFull() const;

  uint16_t resourceSize_;
  uint16_t aliasSize_;
  MessagePushFunction push_;
  HashTable resources_;
  HashTable aliases_;
  BlockList modules_;
  HashTable portMasks_;
  int rejected_ = 0;
};
