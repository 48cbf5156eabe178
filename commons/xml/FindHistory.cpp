/*
 * Keeps a list of search texts, the latest in front, together with the search options, and stores
 * both in the IDE configuration file. AddEntry passes a text to PutFirst and calls Save only when
 * the list changed. Save numbers the texts from the back of the list to the front, and Load feeds
 * them to PutFirst in ascending number, which restores the order.
 */
#include "commons/xml/FindHistory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "commons/xml/IdeGlobals.h"
#include "commons/xml/xmlmanager.h"
#include "platform/Format.h"

namespace {

constexpr const char* kFindPath = "//XML_kQ_Tarvex//find";
constexpr const char* kGarbagePath = "//XML_kQ_Tarvex//find//garbage";

// k of an element named "entry%d" (no sign, no leading zero), else 0.
int32_t EntryNumber(const std::string& name) {
  // "entry12" gives 12, while "entry012" and "entry1x" give 0. The length limit allows nine
  // digits, so k cannot overflow.
  if (name.rfind("entry", 0) != 0 || name.size() == 5 || name.size() > 14 || name[5] == '0') return 0;
  int64_t k = 0;
  for (std::size_t i = 5; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    k = k * 10 + (name[i] - '0');
  }
  return k <= INT32_MAX ? static_cast<int32_t>(k) : 0;
}

// Texts of the stored entries numbered 1 to `size`, by number; for an element name
// that repeats, its first element counts, as a read by name would take it.
std::map<int32_t, std::string> StoredEntries(XMLManager& xml, int32_t size) {
  std::map<int32_t, std::string> entries;
  for (CXmlNodeWrapper* node = xml.GetChildAt(0); node != nullptr && node->HasNode(); node = xml.NextSibling(node)) {
    const int32_t k = EntryNumber(node->LocalName());
    if (k >= 1 && k <= size && entries.count(k) == 0) entries[k] = node->GetAttributeText("text");
  }
  return entries;
}

}  // namespace

// Answers 1 when the list changed, 0 when the text was already in front, and -1 when it was empty
// or could not be inserted.
int FindHistory::PutFirst(const char* text) {
  if (text == nullptr || *text == 0) return -1;
  const int searched = std::min(GetCount(), kMaxEntries);
  for (int i = 0; i < searched; ++i) {
    if (std::strcmp(Get(i)->GetSafeString(), text) != 0) continue;
    if (i == 0) return 0;
    // The two texts trade places and nothing else shifts: putting c first in a, b, c gives c, b,
    // a.
    Swap(i, 0);
    return 1;
  }
  if (GetCount() >= kMaxEntries) Remove(GetCount() - 1);
  kQC_String entry(text);
  return Insert(0, &entry, 1) == 0 ? 1 : -1;
}

int32_t FindHistory::AddEntry(const char* text) {
  const int changed = PutFirst(text);
  if (changed < 0) return 0;
  if (changed > 0) Save();
  return 1;
}

const char* FindHistory::GetEntryText(int index) const {
  const kQC_String* entry = Get(index);
  return entry != nullptr ? entry->GetSafeString() : "";
}

int32_t FindHistory::Load() {
  RemoveAllItems();
  XMLManager xml;
  if (xml.Load(GetIdeConfigurationFileName().GetSafeString()) == 0) return 0;
  xml.SetStandalone(0);
  xml.OpenPath(kFindPath);
  options = 0;
  if (xml.ReadInt("casesens", "value", 0) != 0) options |= kCaseSensitive;
  if (xml.ReadInt("wholeword", "value", 0) != 0) options |= kWholeWord;
  xml.OpenPath(kGarbagePath);
  const int32_t size = xml.ReadInt("size", "value", 0);
  bool read = false;
  for (const auto& [k, text] : StoredEntries(xml, size)) {
    if (!text.empty() && PutFirst(text.c_str()) >= 0) read = true;
  }
  // Save loads the same file through its own XMLManager, so this one is closed first.
  xml.Close();
  if (read) Save();
  return 1;
}

int32_t FindHistory::Save() {
  const int n = std::min(GetCount(), kMaxEntries);
  XMLManager xml;
  const kQC_String file(GetIdeConfigurationFileName());
  // Loading the file before writing keeps its other sections in what is saved.
  if (xml.Load(file.GetSafeString()) == 0) return 0;
  xml.SetStandalone(0);
  xml.OpenPath(kFindPath);
  xml.ClearSection();
  xml.WriteInt("casesens", "value", (options & kCaseSensitive) != 0 ? 1 : 0);
  xml.WriteInt("wholeword", "value", (options & kWholeWord) != 0 ? 1 : 0);
  xml.OpenPath(kGarbagePath);
  xml.WriteInt("size", "value", n);
  for (int k = 1; k <= n; ++k) {
    // With the list c, b, a, entry1 receives a and entry3 receives c.
    xml.WriteString(platform::Format("entry%d", k).c_str(), "text", GetEntryText(n - k));
  }
  const int32_t saved = xml.Save(file.GetSafeString());
  xml.Close();
  return saved;
}
