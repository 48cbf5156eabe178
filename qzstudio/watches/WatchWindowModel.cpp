/*
 * Keeps the watch window's rows in step with the watch entries behind them. A typical edit pauses
 * the distribution, changes the entries under their lock and calls ShowSection, which resolves
 * addresses, rebuilds the rows and starts a new value generation; CommitChanges then rebuilds the
 * table and, while live control runs, requests its upload. Values come the other way: the
 * live-control thread leaves texts in a pending map, and TakeValues moves them into the rows
 * unless their generation is out of date. Entries point at sheet components they do not own, so
 * those pointers must be cleared before a component goes away.
 */
#include "qzstudio/watches/WatchWindowModel.h"

#include <algorithm>
#include <cstring>

#include "commons/streams/RaiseError.h"
#include "commons/vars/variablesmanager.h"
#include "platform/Format.h"
#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/WatchInfoHooks.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "symengine/DataStructItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr const char* kModelSource = "WatchWindowModel.cpp";
// The data structures of the controller's target language.
constexpr uint8_t kTargetLanguage = 254;
// The running-process bit of the live-control thread.
constexpr uint32_t kLiveControlRunning = 0x200;
constexpr const char* kNoValue = " ***** ";

// Codes outside the list of choices, such as a stored 1 or 7, become decimal (0x1000), so the
// window never works with a format it cannot offer.
uint32_t KnownFormat(uint32_t code) {
  for (const WatchChoice& choice : WatchWindowModel::kNumericFormats) {
    if (choice.data == code) return code;
  }
  return WATCHFORMAT_DECIMAL;
}

// The number a watch entry and the controller's watch record name a member by.
int32_t ItemNumber(const DataStructItem& item) { return static_cast<int32_t>(item.value); }

// How a refusal names a component: by its reference, else by its symbol.
std::string NameOf(const SchemaComponent& component) {
  const char* reference = component.reference.GetSafeString();
  return reference[0] != '\0' ? reference : component.symbolName.GetSafeString();
}

// The entries lock, with the distribution paused for as long as it is held; the
// distribution runs again once the section is shown.
std::unique_lock<std::recursive_mutex> Pause(WatchManager& watches) {
  // Cleared before the lock is requested: a distribution pass already under way tests this for
  // each entry, so it stops formatting values and gives the lock up sooner.
  watches.SetActive(0);
  return watches.LockEntries();
}

}  // namespace

const std::array<const char*, kWatchColumns> WatchWindowModel::kColumnTitles = {
    "",        "Value", "Reference", "Sheet",         "Component", "Variable",   "Type",
    "Comment", "Coord", "Instance",  "Sh,In,Wuc,Wid", "Ofs,Bit",   "IEC Address"};

const std::array<WatchChoice, 4> WatchWindowModel::kNumericFormats = {{{"Decimal", WATCHFORMAT_DECIMAL},
                                                                       {"Decimal/10", WATCHFORMAT_TENTHS},
                                                                       {"Decimal/1000", WATCHFORMAT_THOUSANDTHS},
                                                                       {"Hex", WATCHFORMAT_HEX}}};

// Both references are kept, so the watch information and the host must outlive the model.
WatchWindowModel::WatchWindowModel(WatchInfoManager& info, WatchWindowHost& host)
    : info_(info), watches_(info.GetWatchManager()), host_(host) {}

WatchWindowModel::~WatchWindowModel() {
  // The installed hook captures this model, so it must be gone before the model is.
  if (hooksInstalled_) SetWatchInfoHooks({});
}

void WatchWindowModel::InstallSheetHooks() {
  WatchInfoHooks hooks;
  hooks.componentRemoved = [this](uint16_t, const SchemaObject* object) {
    info_.ForgetComponent(object);
    return 1;
  };
  SetWatchInfoHooks(std::move(hooks));
  hooksInstalled_ = true;
}

uint32_t WatchWindowModel::GetNumericFormat() const {
  return KnownFormat(static_cast<uint32_t>(GetEnvironmentBlock().watch_win_num_fmt));
}

std::string WatchWindowModel::AddressText(uint16_t type, const DirectAddress& address) {
  if (type != kIecBool && type != kIecWord && type != kIecDword && type != kIecReal) return "";
  // The address is shown in the entry's own type, not in the one it was resolved with.
  DirectAddress typed = address;
  typed.type = type;
  kQC_String text;
  Typ1131::FormatDirectAddress(text, typed);
  return text.GetSafeString();
}

// ------------------------------------------------------------------ rows

void WatchWindowModel::ShowSection(int16_t sheet, uint8_t section) {
  {
    // Everything in this block runs under the entries lock with the distribution off, since the
    // rows and the row numbers in the entries have to change together.
    const auto lock = Pause(watches_);
    watches_.SetCurrentSheet(sheet);
    watches_.SetCurrentSection(section);
    ResolveAddresses();
    sections_.clear();
    const WatchSectionList& list = watches_.GetSections();
    for (int i = 0; i < list.GetCount(); ++i) {
      const char* name = list.Get(i)->GetName();
      sections_.emplace_back(name ? name : "", list.Get(i)->GetId());
    }
    const uint32_t format = GetNumericFormat();
    // The configured format is given to all entries, those of other sections included, so one
    // choice holds for the whole window.
    for (int i = 0; i < watches_.GetEntries().GetCount(); ++i)
      SetWatchEntryFormat(*watches_.GetEntries().Get(i), format);
    // Pending texts name rows of the old numbering, so they are dropped before the rows are
    // rebuilt. The distribution cannot add new ones in between, as it needs the entries lock.
    NewGeneration();
    FillRows();
    selected_ = -1;
  }
  Resume();
  Changed();
}

bool WatchWindowModel::LiveControlRuns() { return (GetRunningProcessMask().load() & kLiveControlRunning) != 0; }

void WatchWindowModel::Resume() {
  // The part stays off only when live control runs and the controller's table is stale, because a
  // packet would not fit the entries then. A finished upload has to switch it on in that case.
  watches_.SetActive(LiveControlRuns() && !info_.IsUploaded(0) ? 0 : 1);
  // Takes back a pause request (1) or its acknowledgement (2), so the next pass is not cut short.
  watches_.SetState(0);
}

void WatchWindowModel::ResolveAddresses() {
  const WatchEntryList& entries = watches_.GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    WatchEntry& entry = *entries.Get(i);
    const auto* component = static_cast<const SchemaComponent*>(entry.component);
    // An entry without a component, for instance one of a closed sheet, keeps the address it had.
    if (!component) continue;
    DirectAddress address;
    if (host_.ResolveAddress(address, component->reference.GetSafeString()) == 0) {
      entry.mappedByteOffset = address.byteOffset;
      entry.mappedBit = address.bitInByte;
      addresses_[entry.number] = address;
    } else {
      // A reference that no longer resolves loses its old address too, so the row does not go on
      // showing it.
      entry.mappedByteOffset = 0;
      entry.mappedBit = 0;
      addresses_.erase(entry.number);
    }
  }
}

void WatchWindowModel::FillRows() {
  rows_.clear();
  const uint32_t section = watches_.GetSectionMask();
  const WatchEntryList& entries = watches_.GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    WatchEntry& entry = *entries.Get(i);
    if ((entry.sectionMask & section) == 0) continue;
    // This number is how a distributed value finds its row. Entries of other sections keep an
    // outdated one, so it means something only together with the section test.
    entry.reservedWord = static_cast<int32_t>(rows_.size());
    rows_.push_back(MakeRow(entry));
  }
}

WatchRow WatchWindowModel::MakeRow(const WatchEntry& entry) const {
  WatchRow row;
  char value[16];
  const char* type = Typ1131::GetTypeName(entry.type);
  const auto address = addresses_.find(entry.number);
  // The cells follow the order of kColumnTitles. Cell 1 is the one TakeValues later overwrites.
  row.cells = {"",
               (entry.flags & WATCHENTRY_SHOWN) != 0 ? FormatWatchValue(value, entry.value, entry.type) : kNoValue,
               entry.reference.GetSafeString(),
               host_.SheetName(entry.sheet),
               entry.componentName.GetSafeString(),
               entry.itemName.GetSafeString(),
               type ? type : "",
               entry.description.GetSafeString(),
               platform::Format("(%d,%d)", entry.centreX, entry.centreY),
               platform::Format("%d", entry.instance),
               platform::Format("%d,%d,%d,%d", entry.sheet, entry.instance, entry.offset, entry.number),
               platform::Format("%d,%d", entry.mappedByteOffset, entry.mappedBit),
               entry.hook != 0               ? std::string("Hook")
               : address != addresses_.end() ? AddressText(entry.type, address->second)
                                             : std::string()};
  // Names the row towards the list control, and FindRow looks it up again: instance 3 with member
  // 2 gives 770.
  row.data = entry.instance * 256 + entry.offset;
  row.checked = entry.kind != 0;
  return row;
}

int WatchWindowModel::FindRow(int32_t rowData) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].data == rowData) return static_cast<int>(i);
  }
  return -1;
}

// Tests the section as well as the row number, because entries outside the shown section may carry
// the same number from an earlier display. Row -1, the answer of FindRow for no match, gives null.
WatchEntry* WatchWindowModel::EntryOfRow(int row) const {
  if (row < 0) return nullptr;
  const uint32_t section = watches_.GetSectionMask();
  const WatchEntryList& entries = watches_.GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    WatchEntry* entry = entries.Get(i);
    if ((entry->sectionMask & section) != 0 && entry->reservedWord == row) return entry;
  }
  return nullptr;
}

void WatchWindowModel::LeaveSection(WatchEntry* entry) {
  WatchEntryList& entries = watches_.GetEntries();
  // An entry in sections 2 and 4 of the mask (6) that leaves section 2 keeps 4 and stays in the
  // list; only an entry left with mask 0 is removed. The caller holds the lock and must treat the
  // pointer as gone afterwards.
  entry->sectionMask &= ~watches_.GetSectionMask();
  if (entry->sectionMask != 0) return;
  for (int i = 0; i < entries.GetCount(); ++i) {
    if (entries.Get(i) != entry) continue;
    addresses_.erase(entry->number);
    entries.Remove(i);
    return;
  }
}

void WatchWindowModel::Changed() const {
  if (changed_) changed_();
}

std::string WatchWindowModel::CommentOf(const char* reference) const {
  const AliasVariableList& variables = GetProjectVariables();
  for (int i = 0; i < variables.GetCount(); ++i) {
    const AliasVariable* variable = variables.Get(i);
    if (variable && std::strcmp(variable->tagName.GetSafeString(), reference) == 0)
      return variable->description.GetSafeString();
  }
  return "";
}

// ------------------------------------------------------------------ watches

std::vector<WatchWindowModel::WatchableItem> WatchWindowModel::WatchableItems(const SchemaComponent& component) const {
  std::vector<WatchableItem> items;
  const ComponentV200* data = component.GetData();
  const SymbolV200* symbol = data ? data->GetSymbol() : nullptr;
  if (!symbol) return items;
  // The exported members of the symbol's data structure come first.
  if (const DataStructItemList* members = symbol->GetLanguagePertinentDataStructure(kTargetLanguage)) {
    for (int i = 0; i < members->GetCount(); ++i) {
      const DataStructItem* item = members->Get(i);
      if (item && item->exportFlag) {
        items.push_back({item->name.GetSafeString(), item->dataType, item->generationFlag, ItemNumber(*item)});
      }
    }
  }
  // Only a component without exported members is watched by its own reference, as a single item
  // numbered 0 with the type the reference resolves to.
  if (!items.empty()) return items;
  const char* reference = component.reference.GetSafeString();
  DirectAddress address;
  if (reference[0] != '\0' && host_.ResolveAddress(address, reference) == 0 && address.type != kIecNone) {
    items.push_back({reference, address.type, 0, 0});
  }
  return items;
}

// Meant for a component for which WatchableItems found nothing. The reasons are tried in order: no
// symbol, then a project variable that exists but does not resolve, and last a reference that
// names nothing known.
std::string WatchWindowModel::NothingToWatch(const SchemaComponent& component) const {
  const char* reference = component.reference.GetSafeString();
  const std::string name = NameOf(component);
  const ComponentV200* data = component.GetData();
  if (!data || !data->GetSymbol())
    return platform::Format("%s cannot be watched: its symbol is not in the library", name);
  if (reference[0] != '\0' && VariablesManager::FindByName(GetProjectVariables(), reference)) {
    return platform::Format("%s cannot be watched until the project is built: its variable has no address yet", name);
  }
  return platform::Format("%s cannot be watched: its reference names no address or variable", name);
}

// Sheet, instance and member number identify a watch. The section plays no part, so a watch shown
// elsewhere is found too and can be shared. The caller holds the entries lock.
WatchEntry* WatchWindowModel::FindWatch(int16_t sheet, const SchemaComponent& component,
                                        const WatchableItem& item) const {
  const WatchEntryList& entries = watches_.GetEntries();
  for (int k = 0; k < entries.GetCount(); ++k) {
    WatchEntry* e = entries.Get(k);
    if (e->sheet == sheet && e->instance == component.instance && e->offset == item.number) return e;
  }
  return nullptr;
}

int WatchWindowModel::AddComponentWatches(int16_t sheet, const SchemaComponent& component, int /*flag*/,
                                          std::string* refusal) {
  const auto refuse = [refusal](std::string why) {
    if (refusal) *refusal = std::move(why);
    return 0;
  };
  if (watches_.GetEntries().GetCount() >= kMaxWatches) {
    return refuse(platform::Format("No watch added: the Watches pane holds %d watches, the most it can", kMaxWatches));
  }
  const std::vector<WatchableItem> items = WatchableItems(component);
  if (items.empty()) return refuse(NothingToWatch(component));
  {
    // Tested under the lock alone, without Pause, so a refusal leaves the values running.
    const auto lock = watches_.LockEntries();
    const uint32_t section = watches_.GetSectionMask();
    // Refused only when all items are in this section. If one of two members is shown, the call
    // goes on and adds the other.
    const bool shown = std::all_of(items.begin(), items.end(), [&](const WatchableItem& item) {
      const WatchEntry* watched = FindWatch(sheet, component, item);
      return watched && (watched->sectionMask & section) != 0;
    });
    if (shown) return refuse(platform::Format("%s is already watched in this section", NameOf(component)));
  }
  {
    const auto lock = Pause(watches_);
    const uint32_t section = watches_.GetSectionMask();
    const WatchEntryList& entries = watches_.GetEntries();
    // Not null here: WatchableItems gives no items for a component without data and symbol, and an
    // empty list has already been refused.
    ComponentV200* data = component.GetData();
    const char* reference = data->GetPrivateReference() ? data->GetPrivateReference() : "";
    const platform::Point centre = component.GetCenter();
    // The limit is tested again for each item, so with two places left a component with five new
    // members gets watches for its first two.
    for (std::size_t i = 0; i < items.size() && entries.GetCount() < kMaxWatches; ++i) {
      const WatchableItem& item = items[i];
      if (WatchEntry* watched = FindWatch(sheet, component, item)) {
        // An existing watch joins the section instead of being entered twice, so the member has
        // one record in the table.
        watched->sectionMask |= section;
        continue;
      }
      WatchEntry entry;
      entry.kind = 1;
      entry.sheet = sheet;
      entry.instance = component.instance;
      // The entry keeps the pointer beyond this call; ForgetComponent clears it when the sheet
      // removes the component.
      entry.component = const_cast<SchemaComponent*>(&component);
      entry.componentName = component.symbolName;
      entry.reference = reference;
      entry.itemName = item.name.c_str();
      entry.type = item.type;
      entry.hook = item.hook;
      entry.offset = item.number;
      // This number is the key under which addresses_ keeps the resolved address.
      entry.number = watches_.GetNextEntryId();
      entry.fromComponent = 1;
      entry.centreX = centre.x;
      entry.centreY = centre.y;
      entry.description = CommentOf(reference).c_str();
      entry.sectionMask = section;
      watches_.AddEntry(&entry);
    }
    for (int k = 0; k < entries.GetCount(); ++k) {
      WatchEntry& e = *entries.Get(k);
      const WatchWindowHost::SheetState state = host_.GetSheetState(e.sheet);
      if (state == WatchWindowHost::SheetState::kMissing) {
        RaiseError(kInternal, 1, 1, kModelSource, __LINE__, nullptr);
        break;
      }
      // Pointers into sheets that are not open are dropped; the sheet this call is for keeps its
      // own whatever its state.
      if (e.sheet != sheet && state != WatchWindowHost::SheetState::kOpen) e.component = nullptr;
    }
  }
  ShowSection(watches_.GetCurrentSheet(), watches_.GetCurrentSection());
  // Follows ShowSection, so the table is built after the new entries have their resolved
  // addresses.
  CommitChanges();
  return 1;
}

void WatchWindowModel::RemoveComponentWatches(int16_t sheet, const SchemaComponent& component) {
  {
    const auto lock = Pause(watches_);
    const uint32_t section = watches_.GetSectionMask();
    const WatchEntryList& entries = watches_.GetEntries();
    // Walks backwards, because LeaveSection may remove the entry and shift those behind it.
    for (int i = entries.GetCount() - 1; i >= 0; --i) {
      WatchEntry* entry = entries.Get(i);
      if (entry->sheet != sheet || entry->instance != component.instance) continue;
      // Cleared in all sections, while only the membership in the current section ends. A watch
      // that another section also shows stays, without its component.
      entry->component = nullptr;  // the component goes away
      if ((entry->sectionMask & section) != 0) LeaveSection(entry);
    }
  }
  ShowSection(watches_.GetCurrentSheet(), watches_.GetCurrentSection());
}

int WatchWindowModel::UpdateComponentWatches(int16_t sheet, const SchemaComponent& component) {
  ComponentV200* data = component.GetData();
  const char* reference = data && data->GetPrivateReference() ? data->GetPrivateReference() : "";
  // Matches a watch of this component whose stored reference differs from the current one; once
  // the new reference is stored, the entry no longer matches.
  const auto renamed = [&](const WatchEntry& e) {
    return e.sheet == sheet && e.instance == component.instance &&
           std::strcmp(e.reference.GetSafeString(), reference) != 0;
  };
  const WatchEntryList& entries = watches_.GetEntries();
  {
    // A first look without Pause: when nothing was renamed, the distribution is not disturbed and
    // no new table is built.
    const auto lock = watches_.LockEntries();
    bool any = false;
    for (int i = 0; i < entries.GetCount() && !any; ++i) any = renamed(*entries.Get(i));
    if (!any) return 0;
  }
  {
    const auto lock = Pause(watches_);
    const std::string comment = CommentOf(reference);
    for (int i = 0; i < entries.GetCount(); ++i) {
      WatchEntry& e = *entries.Get(i);
      if (!renamed(e)) continue;
      e.component = const_cast<SchemaComponent*>(&component);
      e.reference = reference;
      e.description = comment.c_str();
    }
  }
  ShowSection(watches_.GetCurrentSheet(), watches_.GetCurrentSection());
  CommitChanges();
  return 1;
}

void WatchWindowModel::RemoveAllWatches() {
  {
    const auto lock = Pause(watches_);
    watches_.RemoveAll();
    // Put back before ShowSection below selects section 0.
    watches_.EnsureDefaultSection();
    addresses_.clear();
  }
  ShowSection(watches_.GetCurrentSheet(), 0);
}

void WatchWindowModel::FollowWorkspaceSheets() {
  bool removed = false;
  {
    const auto lock = Pause(watches_);
    WatchEntryList& entries = watches_.GetEntries();
    for (int i = entries.GetCount() - 1; i >= 0; --i) {
      const WatchEntry& entry = *entries.Get(i);
      // A closed sheet keeps its watches; only those of a sheet that has left the workspace go.
      if (host_.GetSheetState(entry.sheet) != WatchWindowHost::SheetState::kMissing) continue;
      addresses_.erase(entry.number);
      entries.Remove(i);
      removed = true;
    }
  }
  ShowSection(watches_.GetCurrentSheet(), watches_.GetCurrentSection());
  // Without a removal the table is left as it is, which spares an upload.
  if (removed) CommitChanges();
}

void WatchWindowModel::ResetWatchDocuments() {
  const auto lock = watches_.LockEntries();
  watches_.ClearEntryComponents();
}

void WatchWindowModel::RelinkWatches(const SchemaEditor& sheet) {
  const auto lock = watches_.LockEntries();
  const WatchEntryList& entries = watches_.GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    WatchEntry& entry = *entries.Get(i);
    // The entry holds the sheet number signed, so it is compared as unsigned to match numbers
    // above 32767.
    if (static_cast<uint16_t>(entry.sheet) != sheet.GetSheetNumber()) continue;
    // An instance the sheet does not have leaves the entry's pointer as it was.
    if (SchemaComponent* component = sheet.FindComponentByInstance(entry.instance)) entry.component = component;
  }
}

int WatchWindowModel::RequestUpload() { return host_.PushWatchesUpload(); }

void WatchWindowModel::CommitChanges() {
  host_.MarkWorkspaceModified();
  // Read once, so that switching the part off and requesting the upload go together. A part
  // switched off without an upload request would stay without values.
  const bool upload = LiveControlRuns();
  {
    const auto lock = watches_.LockEntries();
    WatchData_BuildAndDump(watches_, 0);  // a new layout: the controller's table is stale
    if (upload) watches_.SetActive(0);    // until the upload makes the controller's table match
  }
  if (upload) RequestUpload();
}

// ------------------------------------------------------------------ choices and commands

void WatchWindowModel::SelectSection(uint8_t id) {
  if (!watches_.GetSections().FindById(id)) return;
  ShowSection(watches_.GetCurrentSheet(), id);
}

// Neither the rows nor the table are rebuilt: the format only affects how texts are made on this
// side, so a row changes with its next value.
void WatchWindowModel::SetNumericFormat(uint32_t code) {
  code = KnownFormat(code);
  {
    const auto lock = watches_.LockEntries();
    for (int i = 0; i < watches_.GetEntries().GetCount(); ++i) SetWatchEntryFormat(*watches_.GetEntries().Get(i), code);
  }
  GetEnvironmentBlock().watch_win_num_fmt = static_cast<int32_t>(code);
  GetIDEConfiguration().ideOptions.SetModified(1);
  Changed();
}

int WatchWindowModel::EditSections() {
  // The dialog works on a copy with the lock released, so the live-control thread is not held up
  // while it is open and Cancel leaves the sections untouched.
  WatchSectionList copy;
  {
    const auto lock = watches_.LockEntries();
    const WatchSectionList& sections = watches_.GetSections();
    for (int i = 0; i < sections.GetCount(); ++i) copy.AddItem(sections.Get(i), 1);
  }
  if (host_.RunSectionsDialog(copy) != 1) return 1;
  {
    const auto lock = Pause(watches_);
    WatchSectionList& sections = watches_.GetSections();
    sections.RemoveAllItems();
    for (int i = 0; i < copy.GetCount(); ++i) sections.AddItem(copy.Get(i), 1);
    // If the dialog deleted the section on display, the window falls back to section 0.
    if (!sections.FindById(watches_.GetCurrentSection())) watches_.SetCurrentSection(0);
  }
  ShowSection(watches_.GetCurrentSheet(), watches_.GetCurrentSection());
  host_.MarkWorkspaceModified();
  return 1;
}

uint32_t WatchWindowModel::MenuFlags(int row) const {
  const WatchEntry* entry = EntryOfRow(row);
  if (!entry) return kMenuWatchDisabled;
  return entry->kind != 0 ? uint32_t{kMenuEnableChecked} : 0u;
}

void WatchWindowModel::ToggleEnable(int row) {
  const auto lock = watches_.LockEntries();
  WatchEntry* entry = EntryOfRow(row);
  if (!entry) return;
  // Kind 0 is a disabled watch: it keeps its row, but WatchData_Distribute passes it over.
  entry->kind = entry->kind != 0 ? 0 : 1;
  // The row is a valid index, since EntryOfRow found an entry that carries it.
  rows_[static_cast<std::size_t>(row)].checked = entry->kind != 0;
  Changed();
}

void WatchWindowModel::RunCommand(int command, int32_t rowData) {
  const int row = FindRow(rowData);
  int remembered = -1;
  switch (command) {
    case WATCHCMD_ENABLE:
      ToggleEnable(row);
      CommitChanges();
      return;
    case WATCHCMD_PROPERTIES: {
      WatchEntry* entry = EntryOfRow(row);
      if (!entry || !host_.HasPropertiesDialog()) return;
      // Edited as a copy, so the entry changes only on OK, and then under the lock.
      WatchEntry copy;
      copy.Copy(*entry);
      if (host_.RunPropertiesDialog(copy) == 1) {
        const auto lock = watches_.LockEntries();
        entry->Copy(copy);
        rows_[static_cast<std::size_t>(row)] = MakeRow(*entry);
        Changed();
      }
      CommitChanges();
      return;
    }
    case WATCHCMD_REMOVE: {
      const auto lock = Pause(watches_);
      WatchEntry* entry = EntryOfRow(row);
      // Leaves by break, not return: Pause has already switched the distribution off, and
      // ShowSection below settles it again.
      if (!entry) break;
      LeaveSection(entry);
      // Selects the row above the removed one: after row 3 goes, row 2 is selected, and after row
      // 0 none is (-1).
      remembered = row - 1;
      break;
    }
    case WATCHCMD_CLEAR_SECTION: {
      const auto lock = Pause(watches_);
      const WatchEntryList& entries = watches_.GetEntries();
      for (int i = entries.GetCount() - 1; i >= 0; --i) {
        if ((entries.Get(i)->sectionMask & watches_.GetSectionMask()) != 0) LeaveSection(entries.Get(i));
      }
      break;
    }
    case WATCHCMD_REMOVE_ALL: {
      const auto lock = Pause(watches_);
      // Only the entries go; the sections stay, unlike in RemoveAllWatches, which also restores
      // the default section.
      watches_.GetEntries().RemoveAllItems();
      addresses_.clear();
      break;
    }
    default: return;
  }
  ShowSection(watches_.GetCurrentSheet(), watches_.GetCurrentSection());
  // Set after ShowSection, which resets the selection to -1.
  SetSelectedRow(remembered);
  CommitChanges();
  Changed();
}

// ------------------------------------------------------------------ values

void WatchWindowModel::SetValueText(int32_t row, const std::string& text) {
  // Runs on the live-control thread and touches the pending map, not the rows, which belong to the
  // user interface.
  bool first = false;
  {
    std::lock_guard lock(valuesMutex_);
    first = pending_.empty();
    // A later text for a row replaces one not yet taken. The stamp fits the row number, because
    // the distribution holds the entries lock under which ShowSection starts a new generation.
    pending_[row] = PendingValue{generation_, text};
  }
  // Only the first text after the map was empty gives notice, so a whole pass can cost a single
  // notification. The call is made outside the mutex, because a listener may go straight to
  // TakeValues, which locks it.
  if (first && valuesWaiting_) valuesWaiting_();
}

std::vector<int> WatchWindowModel::TakeValues() {
  std::map<int32_t, PendingValue> taken;
  uint32_t generation = 0;
  {
    std::lock_guard lock(valuesMutex_);
    // Swapping empties the map at once, so the live-control thread waits only briefly and its next
    // text gives notice again.
    taken.swap(pending_);
    generation = generation_;
  }
  std::vector<int> changed;
  for (const auto& [row, value] : taken) {
    // A text of an older generation may name a row that now shows another watch, so it is dropped,
    // as is a row out of range.
    if (value.generation != generation || row < 0 || row >= static_cast<int32_t>(rows_.size())) continue;
    std::string& cell = rows_[static_cast<std::size_t>(row)].cells[1];
    // An unchanged text is not reported, so the window redraws only the rows returned.
    if (cell == value.text) continue;
    cell = value.text;
    changed.push_back(row);
  }
  return changed;
}

uint32_t WatchWindowModel::GetGeneration() const {
  std::lock_guard lock(valuesMutex_);
  return generation_;
}

void WatchWindowModel::NewGeneration() {
  std::lock_guard lock(valuesMutex_);
  ++generation_;
  // Leaves the map empty, so the first text of the new generation gives notice again.
  pending_.clear();
}
