/*
 * Keeps a symbol library's state in memory: texts, path parts, groups, symbols and the component
 * filter. The constructor sets the defaults and ties the symbol list to the library; the
 * destructor empties it through Close, which also drops the drawing objects. TakesSymbol combines
 * the minimum version, the filter and the under-development switch, and the filter looks up
 * composed keys in the table that SetComponentTable builds. Key and table are set separately, so
 * filtering needs both calls.
 */
#include "symengine/libraryv200/LibraryV200.h"

#include <string>

#include "commons/streams/PathUtility.h"

namespace {

constexpr char kNoName[] = "NoName";
constexpr char kAnyKey[] = "ANY";
constexpr const char* kDefaultTexts[] = {kNoName, "Describe your library here", "Your company here", "Your name here",
                                         "1.00"};

// A component table key: "<name>@@<part>".
std::string ComponentKey(const char* name, const char* part) {
  // A null part counts as empty, because a std::string must not be built from a null pointer.
  return std::string(name ? name : "") + "@@" + (part ? part : "");
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------

LibraryV200::LibraryV200() {
  Default();
  symbols_.SetLibrary(this);
}

LibraryV200::~LibraryV200() { Close(); }

// Resets the descriptive fields and switches the filter off, but leaves groups, symbols, the
// component table and the minimum version as they are.
void LibraryV200::Default() {
  path_.Free();
  drive_.Free();
  folder_.Free();
  extension_.Free();
  fileName_ = kNoName;
  for (int i = 0; i < kTextCount; ++i) texts_[i] = kDefaultTexts[i];
  authoringCode_ = 0;
  filterActive_ = 0;
  filterKey_.Free();
  underDevelopment_ = 0;
}

int LibraryV200::Close() {
  RemoveAll();
  return drawing_.DeleteDrawObjects();
}

int LibraryV200::RemoveAll() {
  // This has to come before the symbols go: the handles are found by walking the symbol list, and
  // an empty list would lead to none of them.
  RemoveBitmaps();
  groups_.RemoveAllItems();
  symbols_.RemoveAllItems();
  return 1;
}

void LibraryV200::ClearModify() {
  for (int i = 0; i < symbols_.GetCount(); ++i) {
    if (SymbolV200* symbol = symbols_.Get(i)) symbol->SetModifiedFlag(0);
  }
  modified_ = 0;
}

int LibraryV200::ProcessFileInformations(short version, const char* path) {
  loadedVersion_ = version;
  path_ = path;
  PathUtility::SplitPath(path_, drive_, folder_, fileName_, extension_);
  return 1;
}

const char* LibraryV200::GetString(unsigned char which) const {
  return which < kTextCount ? texts_[which].GetBuffer() : nullptr;
}

void LibraryV200::SetString(unsigned char which, const char* text) {
  if (which < kTextCount) texts_[which] = text;
}

// ---- Groups -----------------------------------------------------------------------

int LibraryV200::AppendGroup(const char* name, unsigned char code) {
  GroupV200 group;
  group.SetName(name);
  group.SetCode(code);
  // The answer is turned round: 0 from AddItem becomes 1 here, and anything else becomes 0.
  return groups_.AddItem(&group, 1) == 0 ? 1 : 0;
}

int LibraryV200::RemoveGroup(short index) {
  groups_.Remove(index);
  return 1;
}

int LibraryV200::RemoveGroupByCode(unsigned char code) {
  const short index = SearchGroupByCode(code);
  if (index < 0) return 0;
  groups_.Remove(index);
  return 1;
}

int LibraryV200::RemoveAllGroups() {
  groups_.RemoveAllItems();
  return 1;
}

short LibraryV200::SearchGroupByName(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < groups_.GetCount(); ++i) {
    const GroupV200* group = groups_.Get(i);
    if (!group || !group->GetName() || group->GetName()[0] == '\0') return -1;
    if (group->GetNameString() == name) return static_cast<short>(i);
  }
  return -1;
}

short LibraryV200::SearchGroupByCode(unsigned char code) const {
  for (int i = 0; i < groups_.GetCount(); ++i) {
    const GroupV200* group = groups_.Get(i);
    if (group && group->GetCode() == code) return static_cast<short>(i);
  }
  return -1;
}

// An answer of 0 can mean that there are no groups as well as that the highest code is 0.
short LibraryV200::GetHighestGroupCode() const {
  short highest = 0;
  for (int i = 0; i < groups_.GetCount(); ++i) {
    const GroupV200* group = groups_.Get(i);
    if (group && (i == 0 || group->GetCode() > highest)) highest = group->GetCode();
  }
  return highest;
}

// ---- Symbols ----------------------------------------------------------------------

SymbolV200* LibraryV200::AppendNewSymbol() {
  SymbolV200 symbol;
  return symbols_.AddItemRetPtr(&symbol, nullptr);
}

bool LibraryV200::TakesSymbol(const SymbolV200& symbol) const {
  // Tested first, so neither a filter that is off nor the under-development switch admits a symbol
  // below the minimum version.
  if (symbol.GetSymbolVersion() < symbolMinVersion_) return false;
  if (IsFilterHonouring(symbol.GetName(), GetFilter())) return true;
  return underDevelopment_ != 0 && symbol.IsCompTypeEx(kSymExUnderDevelopment);
}

// ---- Component filter ---------------------------------------------------------------

int LibraryV200::SetComponentFilter(const char* key) {
  filterKey_ = key;
  // Setting a key switches the filter on, even an empty key; Default switches it off again.
  filterActive_ = 1;
  return 1;
}

void LibraryV200::CreateComponentTableName() {
  componentTable_.Destroy();
  componentTable_.Create(kComponentTableBuckets);
}

int LibraryV200::SetComponentTable(const kQT_ClassPtrList<CompTableItem>* items) {
  CreateComponentTableName();
  // Without items the table stays empty, so an active filter then refuses every name.
  if (!items) return 1;
  for (int i = 0; i < items->GetCount(); ++i) {
    const CompTableItem* item = items->Get(i);
    if (!item) continue;
    const std::string key = ComponentKey(item->name.GetBuffer(), item->enabledFor.GetBuffer());
    if (TextKeyIndexTable::Entry* entry = componentTable_.Insert(key.c_str(), nullptr)) {
      // The position counts null items too, so it stays a valid index into `items`.
      entry->value2 = static_cast<uint32_t>(i);
    }
  }
  return 1;
}

int LibraryV200::IsFilterHonouring(const char* name, const char* key) const {
  if (!filterActive_) return 1;
  // For name "AND" and key "X1" the lookups are "AND@@ANY" and then "AND@@X1"; one hit is enough.
  if (componentTable_.FindName(ComponentKey(name, kAnyKey).c_str())) return 1;
  return componentTable_.FindName(ComponentKey(name, key).c_str()) ? 1 : 0;
}
