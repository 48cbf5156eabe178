/*
 * Reads a board description from XML into three lists: resources, library names and memory
 * segments. Load checks the board name, walks target, module, resources and resource elements, and
 * then calls LoadLibraries and LoadMemoryMapping, which open the file again through
 * ForEachLinkerElement. Names in the attributes become codes and flag bits through small constant
 * tables that share one Lookup. The failure point tells how far Load came, and lists filled before
 * a failure stay filled.
 */
#include "commons/xml/TargetInfo.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commons/xml/xmlmanager.h"
#include "platform/TextCompare.h"

namespace {

constexpr const char* kTargetPath = "//XML_kQ_Tarvex//hardware//target";
constexpr const char* kLibrariesPath = "//XML_kQ_Tarvex//hardware//target//linker//libraries";
constexpr const char* kMemMappingPath = "//XML_kQ_Tarvex//hardware//target//linker//memmapping";

template <class V>
struct NamedValue {
  const char* name;
  V value;
};

// "*" has the code 0, the same answer Lookup gives for an unknown name, so a caller cannot tell
// the two apart.
constexpr NamedValue<uint16_t> kTypeNames[] = {
    {"*", 0},      {"BOOL", 1},  {"INT", 4},    {"DINT", 6},    {"BYTE", 8},        {"WORD", 9},
    {"DWORD", 10}, {"REAL", 13}, {"LREAL", 14}, {"STRING", 16}, {"DURATION32", 17}, {"BITFIELD", 97},
};

constexpr NamedValue<uint32_t> kClassNames[] = {
    {"Global", 0x10002000},     {"Input", 0x20003000},  {"Output", 0x20004000},  {"Input Pin", 0x0000E000},
    {"Output Pin", 0x0000D000}, {"Retain", 0x10002300}, {"Delayed", 0x10002600},
};

constexpr NamedValue<uint32_t> kDirectionNames[] = {{"R/W", 0x000F0000}, {"I", 0x00010000}, {"O", 0x00020000}};

constexpr NamedValue<uint32_t> kPolarityNames[] = {{"NEG", 0x00100000}};

constexpr NamedValue<uint8_t> kLockNames[] = {
    {"LOCKMASK_CANTREMOVE", LOCKMASK_CANTREMOVE},
    {"LOCKMASK_CANTEDITADDRESS", LOCKMASK_CANTEDITADDRESS},
    {"LOCKMASK_CANTCHANGEDIRECTION", LOCKMASK_CANTCHANGEDIRECTION},
};

// Returns the value of the first matching row, or 0 for a null or unknown name. For the flag
// tables 0 is harmless to OR in: an unknown name simply adds no bits.
template <class V, std::size_t N>
V Lookup(const NamedValue<V> (&table)[N], const char* name, bool ignoreCase) {
  if (name == nullptr) return 0;
  for (const NamedValue<V>& row : table) {
    if ((ignoreCase ? platform::CompareNoCase(row.name, name) : std::strcmp(row.name, name)) == 0) return row.value;
  }
  return 0;
}

// Children of `parent` in document order, each handed to `visit` as a wrapper.
template <class F>
void ForEachChild(CXmlNodeWrapper& parent, F&& visit) {
  for (XmlNode node = parent.ChildAt(0); node; node = node.next_sibling()) {
    CXmlNodeWrapper child(node);
    visit(child);
  }
}

std::string Lower(const char* text) {
  std::string out = text != nullptr ? text : "";
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 0x7F can have.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads one resource element into `work` and appends a variable per IO or PIN function.
void ReadResource(CXmlNodeWrapper& resource, AliasVariable& work, AliasVariableList& resources) {
  // The record is cleared once per resource, not per function. The tag name, description and lock
  // mask set here therefore serve each function below, and what one function sets stays for the
  // next unless that one overwrites it.
  work.Clear();
  work.tagName = resource.GetAttributeText("tagname").c_str();
  work.resourceName = work.tagName;
  work.description = resource.GetAttributeText("description").c_str();
  work.lockMask = TargetInfo::ParseLockMask(resource.GetAttributeText("lockmask").c_str());
  ForEachChild(resource, [&](CXmlNodeWrapper& function) {
    if (function.LocalName() != "function") return;
    const std::string hwclass = function.GetAttributeText("hwclass");
    if (hwclass == "IO") {
      work.address = function.GetAttributeText("address").c_str();
      work.dataType = IecTypeFromName(function.GetAttributeText("datatype").c_str());
      // The parts use OR to form one word: vartype "Input" with dir "I" gives 0x20000000 |
      // 0x20003000 | 0x00010000 = 0x20013000.
      work.flags = kResourceIo | VarClassFlagsFromName(function.GetAttributeText("vartype").c_str()) |
                   DirectionFlagsFromName(function.GetAttributeText("dir").c_str());
      resources.AddItem(&work, 1);
    } else if (hwclass == "PIN") {
      work.inputAddress = function.GetAttributeText("inpaddress").c_str();
      work.outputAddress = function.GetAttributeText("outaddress").c_str();
      work.dataType = IecTypeFromName(function.GetAttributeText("datatype").c_str());
      const std::string defdir = function.GetAttributeText("defdir");
      // A pin keeps both addresses; the default direction picks the one in use. Any other defdir,
      // such as "R/W", leaves the address as it was. The comparison is exact, while
      // DirectionFlagsFromName below ignores case.
      if (defdir == "I") work.address = work.inputAddress;
      if (defdir == "O") work.address = work.outputAddress;
      work.pin.id = static_cast<uint16_t>(XMLManager::ParseDecimal(function.GetAttributeText("pinid").c_str()));
      work.flags = kResourcePin | VarClassFlagsFromName(function.GetAttributeText("vartype").c_str()) |
                   DirectionFlagsFromName(defdir.c_str());
      resources.AddItem(&work, 1);
    } else if (hwclass == "AD") {
      work.flags = kResourceAnalog;
    }
  });
}

// Hands each child named `name` of the linker section at `path` to `read`; false
// when the file cannot be loaded or the target or the section has no child nodes.
template <class F>
bool ForEachLinkerElement(const char* file, const char* path, const char* name, F&& read) {
  XMLManager xml;
  // The order of the tests matters: the section may be fetched and dereferenced below only after
  // both selections have succeeded.
  if (xml.Load(file) == 0 || xml.SelectPath(kTargetPath) == 0 || xml.SelectPath(path) == 0) return false;
  CXmlNodeWrapper section(xml.GetSection()->GetNodePointer());
  ForEachChild(section, [&](CXmlNodeWrapper& element) {
    // Elements of another name are passed over without an error, so a section with children but
    // none of this name still counts as read.
    if (element.LocalName() == name) read(element);
  });
  return true;
}

uint32_t ParseHex(const char* text) {
  // Base 16 takes the digits with or without a leading 0x: "2000" and "0x2000" both give 0x2000.
  // Text that does not start with a number gives 0.
  return static_cast<uint32_t>(std::strtoul(text != nullptr ? text : "", nullptr, 16));
}

}  // namespace

uint16_t IecTypeFromName(const char* name) { return Lookup(kTypeNames, name, false); }

uint32_t VarClassFlagsFromName(const char* name) { return Lookup(kClassNames, name, true); }

uint32_t DirectionFlagsFromName(const char* name) { return Lookup(kDirectionNames, name, true); }

uint32_t PolarityFlagsFromName(const char* name) { return Lookup(kPolarityNames, name, true); }

MemorySegment* MemorySegmentList::FindByClass(char letter) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i) != nullptr && Get(i)->classLetter == letter) return Get(i);
  }
  return nullptr;
}

// Accepts names joined by '|' and stops at the first token that breaks this pattern, keeping the
// bits found so far. "LOCKMASK_CANTREMOVE | 5" gives LOCKMASK_CANTREMOVE alone. An unknown name
// adds no bits but does not end the reading.
uint8_t TargetInfo::ParseLockMask(const char* text) {
  const char* p = text != nullptr ? text : "";
  // One token: a name (letter, then letters, digits and '_') or the separator '|'.
  const auto nextToken = [&p](std::string& name) -> char {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '|') {
      ++p;
      return '|';
    }
    // The end of the text also lands here, as the terminating zero is no letter; the pointer stays
    // put, so no call reads past it.
    if (!std::isalpha(static_cast<unsigned char>(*p))) return 0;
    name.clear();
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') name += *p++;
    return 'n';
  };
  std::string name;
  if (nextToken(name) != 'n') return 0;
  uint8_t mask = Lookup(kLockNames, name.c_str(), false);
  while (nextToken(name) == '|' && nextToken(name) == 'n') mask |= Lookup(kLockNames, name.c_str(), false);
  return mask;
}

int32_t TargetInfo::Load(unsigned short* failurePoint, const char* file, const char* second, const char* targetName) {
  // Stands in for the caller's variable when failurePoint is null, so the code below can set the
  // failure point without testing.
  unsigned short ignored = 0;
  unsigned short& failure = failurePoint != nullptr ? *failurePoint : ignored;
  failure = TARGETINFO_OK;
  const auto fail = [&failure](unsigned short point) {
    failure = point;
    return 0;
  };
  // Only the resources are emptied here. The libraries and segments are emptied by their own
  // loaders, which a failure before them does not reach.
  resources_.RemoveAllItems();
  XMLManager xml;
  if (xml.Load(file) == 0) return fail(TARGETINFO_FILE);
  if (xml.SelectPath(kTargetPath) == 0) return fail(TARGETINFO_NO_TARGET);
  if (xml.SelectPath(kTargetPath) == 0) return fail(TARGETINFO_NO_TARGET_AGAIN);
  CXmlNodeWrapper target(xml.GetSection()->GetNodePointer());
  // Both names are lowered first, so "Board1" matches "BOARD1"; a null targetName compares as an
  // empty text.
  if (Lower(xml.GetAttribute(&target, "targetname", "")) != Lower(targetName)) {
    xml.Close();
    return fail(TARGETINFO_WRONG_BOARD);
  }
  // One record serves as work space for the whole walk; ReadResource clears it at the start of
  // each resource.
  AliasVariable work;
  ForEachChild(target, [&](CXmlNodeWrapper& module) {
    if (module.LocalName() != "module") return;
    CXmlNodeWrapper resources(module.SelectSingle("resources"));
    // A module need not have resources; one without them is skipped and is no failure.
    if (!resources.HasNode()) return;
    ForEachChild(resources, [&](CXmlNodeWrapper& resource) { ReadResource(resource, work, resources_); });
  });
  xml.ReleaseAllNodes();
  // Libraries are read before the memory mapping, so when both sections are missing the failure
  // point names the libraries. The resources are already in the list by then, even though the
  // answer is 0.
  if (LoadLibraries(file, second) == 0) return fail(TARGETINFO_NO_LIBRARIES);
  if (LoadMemoryMapping(file, second) == 0) return fail(TARGETINFO_NO_MEMMAPPING);
  return 1;
}

int32_t TargetInfo::LoadLibraries(const char* file, const char*) {
  libraries_.RemoveAllItems();
  return ForEachLinkerElement(file, kLibrariesPath, "library",
                              [this](CXmlNodeWrapper& library) {
                                kQC_String name(library.GetAttributeText("filename").c_str());
                                libraries_.AddItem(&name, 1);
                              })
             ? 1
             : 0;
}

int32_t TargetInfo::LoadMemoryMapping(const char* file, const char*) {
  segments_.RemoveAllItems();
  return ForEachLinkerElement(file, kMemMappingPath, "segment",
                              [this](CXmlNodeWrapper& element) {
                                const std::string kind = element.GetAttributeText("class");
                                MemorySegment segment;
                                // Only the all-lower and all-upper spellings count: "Code" gives
                                // class 0. Such a segment is still added to the list, with its
                                // addresses.
                                segment.classLetter = (kind == "code" || kind == "CODE")   ? 'C'
                                                      : (kind == "data" || kind == "DATA") ? 'D'
                                                                                           : 0;
                                segment.start = ParseHex(element.GetAttributeText("start").c_str());
                                segment.end = ParseHex(element.GetAttributeText("end").c_str());
                                segments_.AddItem(&segment, 1);
                              })
             ? 1
             : 0;
}
