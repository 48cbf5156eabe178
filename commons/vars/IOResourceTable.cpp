/*
 * Decodes the module and resource nodes of a configuration archive into tables that are then read
 * by position or by name. Both build calls end in Rebuild, which makes the tables, walks the
 * archive, sorts and only then derives the port masks, since these are gathered from the resources
 * by sorted position. Modules go to a block list, while resources and aliases go to hash tables.
 * Records are stored as raw bytes and copied out again, so the record structs must stay free of
 * pointers and of members with constructors that own memory.
 */
#include "commons/vars/IOResourceTable.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commons/archive/ArchivePlus.h"
#include "commons/records/RecordReader.h"
#include "commons/xml/TargetInfo.h"
#include "platform/Format.h"

namespace {

constexpr const char* kConfigurationPath = "\\IO_CONFIGURATION\\";
// Holds the largest record either form can take (about 300 bytes).
constexpr uint32_t kNodeDataBuffer = 1024;
constexpr std::size_t kMaxResourceKey = 32;
constexpr uint16_t kPortBits = 16;

// A counted text into a fixed field, cut to N - 1 characters and terminated; empty
// when it does not fit the record.
template <std::size_t N>
void Text(RecordReader& in, char (&field)[N], const char* what) {
  const std::string_view text = in.CountedText(what);
  // A 20-character text for a 17-byte field copies 16 characters and puts the terminator at index
  // 16.
  const std::size_t copied = std::min(text.size(), N - 1);
  if (copied != 0) std::memcpy(field, text.data(), copied);
  field[copied] = '\0';
}

char Letter(RecordReader& in, const char* what) { return static_cast<char>(in.Byte(what)); }

// The number of a "CODE=<number>" setting in a parameter text; 0 without one.
int32_t ParseCodeSetting(const char* text) {
  // The first "CODE" in the text decides. "X CODE = 12;Y" gives 12, since parsing stops at the
  // first character that is no digit. The result stays 0 when no number follows or when it does
  // not fit 32 bits.
  const char* at = std::strstr(text, "CODE");
  if (!at) return 0;
  at += 4;
  while (*at == ' ') ++at;
  if (*at != '=') return 0;
  ++at;
  while (*at == ' ') ++at;
  int32_t code = 0;
  std::from_chars(at, at + std::strlen(at), code);
  return code;
}

bool DecodeModule(const uint8_t* data, uint32_t size, IOModuleEntry& module) {
  RecordReader in(data, size, "I/O module record");
  Text(in, module.name, "name");
  Text(in, module.description, "description");
  Text(in, module.type, "type");
  Text(in, module.version, "version");
  Text(in, module.parameters, "parameters");
  Text(in, module.tail, "tail");
  module.code = ParseCodeSetting(module.parameters);
  // The reader is asked once, after the last field. On false the module may be partly filled, and
  // the caller drops it.
  return in.Ok();
}

bool DecodeResource(const uint8_t* data, uint32_t size, IOResourceEntry& entry) {
  RecordReader in(data, size, "I/O resource record");
  // In the old form byte 0 is the length of the id and byte 1 normally its first character, so a
  // zero there marks the new form. The fields carry no positions of their own, so the reads below
  // must keep the order of the record.
  const bool newForm = size >= 2 && data[1] == 0;
  if (newForm) in.Skip(2, "form mark");
  Text(in, entry.id, "id");
  Text(in, entry.module, "module");
  entry.kind = Letter(in, "kind");
  Text(in, entry.target, "target");
  Text(in, entry.name, "name");
  Text(in, entry.typeName, "type name");
  if (newForm) Text(in, entry.port, "port");
  entry.direction = Letter(in, "direction");
  entry.polarity = newForm ? Letter(in, "polarity") : '+';
  entry.enable = newForm ? Letter(in, "enable") : 'E';
  entry.bitNumber = newForm ? in.Word("bit number") : 0;
  Text(in, entry.address, "address");
  Text(in, entry.label, "label");
  Text(in, entry.comment, "comment");
  entry.last = in.Byte("last");
  entry.dataType = IecTypeFromName(entry.typeName);
  return in.Ok();
}

// The flag value of a resource kind, or -1 for a kind that is no resource.
int ResourceFlag(char kind, bool fromArchive) {
  switch (kind) {
    // 'P' counts only in a build from an image. The -1 sends a record on to the alias test in
    // AddResource.
    case 'P': return fromArchive ? -1 : 0;
    case 'S':
    case 'V': return 0;
    case 'T': return 128;
    case 'M': return 64;
    default: return -1;
  }
}

// A letter that is neither of the two leaves the bit as it was, so an unknown letter on a fresh
// mask reads as clear.
void SetBit(uint16_t& mask, uint16_t bit, char letter, char setLetter, char clearLetter) {
  const auto value = static_cast<uint16_t>(1u << bit);
  if (letter == setLetter) mask = static_cast<uint16_t>(mask | value);
  if (letter == clearLetter) mask = static_cast<uint16_t>(mask & ~value);
}

void ApplyToPort(IOPortMask& mask, const IOResourceEntry& entry) {
  // Stops at 255 instead of wrapping to 0.
  if (mask.resources < 255) ++mask.resources;
  mask.highestBit = std::max(mask.highestBit, entry.bitNumber);
  // A resource with bit number 20 still counts and raises highestBit to 20, but it has no place in
  // the 16-bit masks.
  if (entry.bitNumber >= kPortBits) return;
  const uint16_t bit = entry.bitNumber;
  // Bit number 3 with the letters 'I', '-' and 'E' sets 0x0008 in used, direction and enable and
  // clears it in polarity.
  mask.used = static_cast<uint16_t>(mask.used | (1u << bit));
  SetBit(mask.direction, bit, entry.direction, 'I', 'Q');
  SetBit(mask.polarity, bit, entry.polarity, '+', '-');
  SetBit(mask.enable, bit, entry.enable, 'E', 'D');
}

template <class Record>
bool CopyData(const uint8_t* data, Record* out) {
  // The stored size is not checked here, so each table must hold records of the one type that its
  // readers ask for.
  if (!data || !out) return false;
  std::memcpy(out, data, sizeof(Record));
  return true;
}

const char* KeyAt(const HashTable& table, uint16_t position) {
  const HashTableEntry* entry = position < table.GetCount() ? table.GetSorted(position) : nullptr;
  return entry ? entry->GetKey() : nullptr;
}

}  // namespace

IOResourceTable::IOResourceTable(uint16_t resourceSize, uint16_t aliasSize, MessagePushFunction push)
    : resourceSize_(resourceSize), aliasSize_(aliasSize), push_(push) {}

int IOResourceTable::Build(const void* data, uint32_t size, uint32_t flags) {
  if ((flags & 1) == 0) return 1;
  ArchivePlus archive;
  // The image is opened before any table is touched, so when this fails the tables of the last
  // build remain.
  if (archive.Initialize() != ArchivePlus::kOk) return 0;
  if (archive.StoreData(data, size) != ArchivePlus::kOk) return 0;
  return Rebuild(archive, Source::kImage);
}

int IOResourceTable::BuildFromArchive(ArchivePlus& archive) { return Rebuild(archive, Source::kArchive); }

int IOResourceTable::Rebuild(ArchivePlus& archive, Source source) {
  // Only this failure gives 0. Rejected records and full tables still end in 1 and show in
  // GetRejectedCount and the pushed reports.
  if (!MakeTables()) return 0;
  Walk(archive, source);
  resources_.Sort();
  aliases_.Sort();
  BuildPortMasks();
  return 1;
}

bool IOResourceTable::MakeTables() {
  modules_.RemoveAll();
  rejected_ = 0;
  return resources_.Create(resourceSize_) != 0 && aliases_.Create(aliasSize_) != 0 &&
         portMasks_.Create(kPortMaskBuckets) != 0;
}

void IOResourceTable::Walk(ArchivePlus& archive, Source source) {
  tagARCHIVE_PLUS_NODE record{};
  char name[ArchivePlus::kMaxName + 1] = {};
  std::vector<uint8_t> data(kNodeDataBuffer);
  // Resources carry the number of the module met last in the walk, or 0 when none came before
  // them.
  int32_t moduleIndex = 0;
  for (bool more = archive.TreeWalkFirst(kConfigurationPath, &record, name, sizeof name, data.data(), kNodeDataBuffer);
       more; more = archive.TreeWalkNext(&record, name, sizeof name, data.data(), kNodeDataBuffer)) {
    const bool module = name[0] == 'M';
    if (!module && name[0] != 'R') continue;
    if (record.dataSize >= kNodeDataBuffer) {
      ++rejected_;
      continue;
    }
    if (module) {
      // The number moves on before decoding, so a module that fails to decode still uses it up and
      // its resources are not taken for those of the module before.
      AddModule(data.data(), record.dataSize, ++moduleIndex);
    } else {
      AddResource(data.data(), record.dataSize, moduleIndex, source);
    }
  }
}

void IOResourceTable::AddModule(const uint8_t* data, uint32_t size, int32_t index) {
  IOModuleEntry module;
  module.index = index;
  if (!DecodeModule(data, size, module)) {
    ++rejected_;
    return;
  }
  if (modules_.AddCopy(nullptr, &module, sizeof module) != 0) ReportFull();
}

void IOResourceTable::AddResource(const uint8_t* data, uint32_t size, int32_t moduleIndex, Source source) {
  IOResourceEntry entry;
  entry.moduleIndex = moduleIndex;
  if (!DecodeResource(data, size, entry) || entry.name[0] == '\0') {
    ++rejected_;
    return;
  }
  const bool fromArchive = source == Source::kArchive;
  const int flag = ResourceFlag(entry.kind, fromArchive);
  if (flag >= 0) {
    entry.flag = static_cast<uint8_t>(flag);
    StoreResource(entry);
    return;
  }
  // Other kinds are passed over without counting as rejected. In a build from an open archive this
  // includes the aliases.
  if (fromArchive || (entry.kind != 'O' && entry.kind != 'G')) return;
  // An 'O' record named START under module 2 gets the key "@@START@@2", so several modules can use
  // the same alias name. A 'G' record is found by its bare name.
  const std::string key =
      entry.kind == 'O' ? platform::Format("@@%s@@%d", entry.name, moduleIndex) : std::string(entry.name);
  if (aliases_.AddText(key.c_str(), entry.target)) ReportFull();
}

void IOResourceTable::StoreResource(IOResourceEntry& entry) {
  std::string key = entry.name;
  // The first resource keeps its plain name as key. A second PUMP with module index 2 is stored
  // under "PUMP_M3", the index plus 1, while its name field still says PUMP. A renamed key must
  // stay below 32 characters: a 28-character name with "_M3" makes 31 and fits, a 29-character one
  // does not and keeps the plain name.
  if (resources_.Find(entry.name)) {
    const std::string renamed = platform::Format("%s_M%d", entry.name, entry.moduleIndex + 1);
    if (renamed.size() < kMaxResourceKey) key = renamed;
  }
  if (resources_.AddData(key.c_str(), &entry, sizeof entry)) ReportFull();
}

void IOResourceTable::BuildPortMasks() {
  // The masks are gathered here first because one port collects bits from many resources, and each
  // port is then stored once, complete.
  std::vector<std::pair<std::string, IOPortMask>> ports;
  for (uint16_t i = 0; i < resources_.GetCount(); ++i) {
    IOResourceEntry entry;
    if (!GetResource(i, &entry) || entry.port[0] == '\0') continue;
    auto port = std::find_if(ports.begin(), ports.end(), [&](const auto& p) { return p.first == entry.port; });
    if (port == ports.end()) port = ports.emplace(ports.end(), entry.port, IOPortMask{});
    // Resources arrive in key order, so when two name the same bit of a port, the letters of the
    // later key win.
    ApplyToPort(port->second, entry);
  }
  for (const auto& [name, mask] : ports) {
    if (portMasks_.AddData(name.c_str(), &mask, sizeof mask)) ReportFull();
  }
  portMasks_.Sort();
}

void IOResourceTable::ReportFull() const {
  if (push_) push_(kTableFullText, 'E', "---", 0);
}

bool IOResourceTable::GetResource(uint16_t position, IOResourceEntry* out) const {
  const HashTableEntry* entry = position < resources_.GetCount() ? resources_.GetSorted(position) : nullptr;
  return entry && CopyData(entry->GetData(), out);
}

bool IOResourceTable::FindResource(const char* name, IOResourceEntry* out) const {
  return name && CopyData(resources_.FindData(name), out);
}

const char* IOResourceTable::GetAliasKey(uint16_t position) const { return KeyAt(aliases_, position); }

const char* IOResourceTable::FindAlias(const char* key) const {
  const HashTableEntry* entry = key ? aliases_.Find(key) : nullptr;
  return entry ? entry->GetText() : nullptr;
}

bool IOResourceTable::GetModule(int index, IOModuleEntry* out) const {
  // Get answers null outside the range, which CopyData turns into false.
  return CopyData(static_cast<const uint8_t*>(modules_.Get(index)), out);
}

const char* IOResourceTable::GetPortName(uint16_t position) const { return KeyAt(portMasks_, position); }

bool IOResourceTable::FindPortMask(const char* port, IOPortMask* out) const {
  return port && CopyData(portMasks_.FindData(port), out);
}
