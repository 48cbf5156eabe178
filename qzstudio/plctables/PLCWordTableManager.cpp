/*
 * Gives PLC memory addresses to variables that declare none and reports the result as a map text.
 * Tables and variables are added first; Allocate then groups the variables by width, reserves the
 * declared addresses in the tables and places the automatic variables in what is left.
 * AddressTranslation works on the addresses so assigned, and UpdateAssignedAddress copies the
 * outcome to a caller's list by ordinal. The groups point into the manager's own variable list, so
 * both are emptied together in ResetContent.
 */
#include "qzstudio/plctables/PLCWordTableManager.h"

#include <string>

#include "commons/streams/RaiseError.h"
#include "commons/streams/ReplaceFile.h"
#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/plctables/BoardPinTable.h"
#include "qzstudio/plctables/VariableAttributeText.h"

namespace {

constexpr uint16_t kNameNumberBase = 100;
// Widest first: a 32-bit slot needs two free neighbouring words, while single words and bits can
// still use the gaps left over.
constexpr uint8_t kGroupWidths[] = {32, 16, 8};

// Returns 0 so that a failing method can report the error and return in one statement.
int Internal(int line) {
  RaiseError(kInternal, 1, 1, __FILE__, line, nullptr);
  return 0;
}

bool Parse(const char* text, DirectAddress& address) {
  Typ1131Parser parser;
  return parser.ParseDirectAddress(text, &address, 0) != 0;
}

uint32_t TableClassOf(uint32_t attributes) {
  // The retention bits of a variable choose the class of table it goes to; a value other than
  // 0x300 and 0x600 counts as non-retentive.
  switch (attributes & kAttributeRetention) {
    case 0x300: return kWordTableRetentive;
    case 0x600: return kWordTableDelayed;
    default: return kWordTableNonRetentive;
  }
}

// Bits of the slot an automatic variable takes, and the address form that names it;
// 0 when no address form names the type.
struct SlotForm {
  int size;
  uint16_t addressType;
};

// The slot size and the address form are separate because types share forms: a DINT is addressed
// as a DWORD, while a REAL takes the same 32 bits but keeps its own form. Size 0 makes
// AllocateAutoVar report the variable as unmappable.
SlotForm SlotFormOf(uint16_t type) {
  switch (type) {
    case kIecBool: return {1, kIecBool};
    case kIecInt:
    case kIecWord: return {16, kIecWord};
    case kIecDint:
    case kIecDword:
    case kIecDuration32: return {32, kIecDword};
    case kIecReal: return {32, kIecReal};
    default: return {0, 0};
  }
}

// Reserving a declared address in a group of `width`: the bit, the word or two words.
int ReserveSize(uint8_t width) {
  switch (width) {
    case 8: return 1;
    case 16: return 16;
    case 32: return 32;
    // Reserve treats 0 as an internal error, so a declared variable of another width must not lie
    // inside a table.
    default: return 0;
  }
}

const char* const kSeparator =
    "+--------------------------------+----------+----------+--------------------------------+----------+---------"
    "-------+-----+--------------------------------+\n";
const char* const kTitle =
    "| Tag-Name                       | Declared | Usr/Auto/| Attributes                     | Type     | Address "
    "       | Pin | Referred By/In                 |\n";
const char* const kTitle2 =
    "|                                |          | Locked   |                                |          |         "
    "       | ID  |                                |\n";

std::string VariableLine(const AliasVariable& v) {
  const char* origin = v.kind == 'd' ? "Diagram" : "Var-Table";
  // The lock bit wins over the automatic flag, so a locked variable shows as Locked even when its
  // address was allocated.
  const char* lock = (v.lockByte & 1) != 0 ? "Locked" : (v.allocState & kAllocAutomatic) != 0 ? " **Auto**" : "User";
  const std::string attributes = platform::Format("%s %s %s", VariableClassName(v.flags, kAttributeArea, true),
                                                  VariableClassName(v.flags, kAttributeClass, false),
                                                  VariableClassName(v.flags, kAttributeRetention, false));
  const char* typeName = Typ1131::GetTypeName(v.dataType);
  char mark = ' ';
  const char* address = "";
  // The translated flag is tested first because AddressTranslation sets the assigned flag along
  // with it; in the other order the translated address would not be shown.
  if ((v.allocState & kAllocTranslated) != 0) {
    mark = 'R';
    address = v.assignedOutputAddress.GetSafeString();
  } else if ((v.allocState & kAllocAssigned) != 0) {
    mark = 'A';
    address = v.assignedAddress.GetSafeString();
  }
  const std::string pin = v.pin.id != 0 ? platform::Format("%d", v.pin.id) : std::string("-");
  return platform::Format("|%-32s|%-10s|%-10s|%-32s|%-10s|%c %-14s|%5s|%-32s|\n", v.tagName.GetSafeString(), origin,
                          lock, attributes, typeName != nullptr ? typeName : "", mark, address, pin, "");
}

std::string ReferenceLine(const AliasVariable& v, const VariableReference& r, SheetNameCallback sheetName) {
  char name[kSheetNameSize] = {};
  if (sheetName != nullptr) sheetName(name, v.sheet);
  // The callback fills the buffer itself, so the last byte is cleared afterwards to make sure the
  // name ends.
  name[kSheetNameSize - 1] = 0;
  std::string text = "???";
  if (r.kind == 'd') text = platform::Format("%s <%d> %s (%d,%d)", "dia", r.sheet, name, r.x, r.y);
  if (r.kind == 'v') text = "vartable";
  return platform::Format("|%-32s|%-10s|%-10s|%-32s|%-10s|%-16s|%5s|%-32s|\n", "", "", "", "", "", "", "", text);
}

}  // namespace

PLCWordTableManager::~PLCWordTableManager() { ResetContent(); }

int32_t PLCWordTableManager::AddTable(uint8_t id, uint8_t area, uint8_t kind, const char* name, int16_t firstWord,
                                      int16_t lastWord, uint8_t translatedArea, int16_t translatedFirst,
                                      uint32_t classFlags) {
  // The table stays owned here until Init has succeeded, so a range that is refused is freed on
  // return. AddItem reports success as 0, which is turned into 1 for the caller.
  auto table = std::make_unique<PLCWordTable>();
  if (table->Init(id, static_cast<char>(area), kind, name, firstWord, lastWord, static_cast<char>(translatedArea),
                  translatedFirst, classFlags) == 0) {
    return 0;
  }
  return tables_.AddItem(table.release(), false) == 0 ? 1 : 0;
}

int32_t PLCWordTableManager::AddVariable(uint16_t* index, const char* tagName, const char* address, uint16_t type,
                                         uint32_t ordinal, uint8_t kind, uint32_t attributes, uint8_t lock) {
  AliasVariable v;
  // A tag name that starts with '%' is itself the address: "%MW5" is stored as both name and
  // address, with type and attributes 0, and AllocateVars then treats the variable as declared.
  const bool direct = tagName != nullptr && tagName[0] == '%';
  v.tagName = tagName != nullptr ? tagName : "";
  v.address = direct ? tagName : (address != nullptr ? address : "");
  v.dataType = direct ? 0 : type;
  v.flags = direct ? 0 : attributes;
  v.ordinal = static_cast<int32_t>(ordinal);
  v.kind = static_cast<char>(kind);
  v.lockByte = lock;
  if (index != nullptr) *index = 0;
  return variables_.AddItem(&v, true) == 0 ? 1 : 0;
}

int32_t PLCWordTableManager::AddVariable(uint16_t* index, const AliasVariable* variable, uint8_t kind) {
  if (variable == nullptr) return 0;
  // Works on a copy, so the caller's variable keeps its own kind.
  AliasVariable v = *variable;
  v.kind = static_cast<char>(kind);
  if (index != nullptr) *index = 0;
  return variables_.AddItem(&v, true) == 0 ? 1 : 0;
}

// Makes the group on first use, so each width has one group and groups_ follows the order in which
// widths first appeared. The groups are held by pointer, so a returned reference stays good when
// another group is added.
AliasVariablePtrList& PLCWordTableManager::GroupOfWidth(uint8_t width) {
  for (auto& group : groups_) {
    if (group->GetWidth() == width) return *group;
  }
  groups_.push_back(std::make_unique<AliasVariablePtrList>(width));
  return *groups_.back();
}

PLCWordTable* PLCWordTableManager::TableHolding(char area, int32_t word) const {
  for (int i = 0; i < tables_.GetCount(); ++i) {
    PLCWordTable* table = tables_.Get(i);
    // Word numbers repeat between memory areas, so the area letter has to match as well as the
    // range.
    if (table->area == area && table->Contains(word)) return table;
  }
  return nullptr;
}

PLCWordTable* PLCWordTableManager::TableOfClass(uint32_t classFlags) {
  for (int i = 0; i < tables_.GetCount(); ++i) {
    PLCWordTable* table = tables_.Get(i);
    // All bits of the wanted class must be set, though the table may have more. The first match
    // wins, so the order of the AddTable calls decides between tables of one class. The delayed
    // class 0x60000 contains the translated bit 0x40000, so addresses placed there are later
    // rewritten by AddressTranslation.
    if ((table->classFlags & classFlags) == classFlags && (table->options & 1) == 0) return table;
  }
  return nullptr;
}

void PLCWordTableManager::Reserve(const AliasVariable& variable, uint8_t width) {
  DirectAddress address;
  // An address that does not parse, or that lies in no table, takes no space from the automatic
  // variables and is passed over without an error.
  if (!Parse(variable.address.GetSafeString(), address)) return;
  PLCWordTable* table = TableHolding(address.area, address.second);
  if (table == nullptr) return;
  const int size = ReserveSize(width);
  // Marking words that are already taken succeeds, so two variables may declare the same address.
  // A 32-bit variable declared on the last word of a table fails, as its second word lies outside.
  if (size == 0 || !table->MarkUsed(size, {address.second, address.bit})) Internal(__LINE__);
}

int32_t PLCWordTableManager::AllocateVars(AliasVariableList* variables, uint8_t kind, AssignAddressCallback) {
  if (variables == nullptr) return 0;
  for (int i = 0; i < variables->GetCount(); ++i) {
    AliasVariable* v = variables->Get(i);
    const uint8_t width = IecTypeBits(v->dataType);
    AliasVariablePtrList& group = GroupOfWidth(width);
    const bool declared = v->address.GetStrLength() != 0;
    // This overwrites the state, so assigned and translated flags from an earlier run are gone.
    v->allocState = declared ? kAllocUser : kAllocAutomatic;
    // Front insertion turns the order round. If A, B and C are automatic INTs, added in that
    // order, and the table is free from word 0, then C gets word 0, B word 1 and A word 2.
    AliasVariablePtrItem& item = group.InsertFront(v, declared ? 'u' : 'a');
    if (!declared) continue;
    item.references.push_back({v->kind, v->sheet, v->blockX, v->blockY});
    if (kind == 'v') {
      names_.Add(v->address.GetSafeString(), static_cast<uint16_t>(i + kNameNumberBase), v->tagName.GetSafeString(),
                 v->address.GetSafeString());
    }
    Reserve(*v, width);
  }
  return 1;
}

int32_t PLCWordTableManager::Allocate(AliasVariableList*, AliasVariableList*, AssignAddressCallback assign) {
  // The names and groups start anew, but the occupancy images of the tables do not: slots marked
  // by an earlier run stay taken until the tables are added again.
  names_.Create();
  groups_.clear();
  // This pass covers the whole list before the loop below places anything, so an automatic
  // variable cannot receive a word that a later variable declares.
  AllocateVars(&variables_, 0, assign);
  for (uint8_t width : kGroupWidths) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g]->GetWidth() != width) continue;
      for (AliasVariablePtrItem& item : groups_[g]->Items()) {
        if (item.kind == 'a') {
          // The result is not passed on: a variable that cannot be placed leaves its message, the
          // others are still handled, and Allocate returns 1.
          AllocateAutoVar(item.variable, &item, static_cast<uint16_t>(g), assign);
        } else if (item.kind == 'u') {
          AllocateUserVar(item.variable, &item, assign);
        } else {
          Internal(__LINE__);
        }
      }
      // GroupOfWidth keeps one group for each width, so there is no second one to look for.
      break;
    }
  }
  return 1;
}

int32_t PLCWordTableManager::AllocateAutoVar(AliasVariable* v, AliasVariablePtrItem* item, uint16_t group,
                                             AssignAddressCallback assign) {
  PLCWordTable* table = TableOfClass(TableClassOf(v->flags));
  if (table == nullptr) return Internal(__LINE__);
  const SlotForm form = SlotFormOf(v->dataType);
  if (form.size == 0) {
    CompilerMessagePushError(platform::Format("Can't map the variable named <%s>: its type has no direct address form",
                                              v->tagName.GetSafeString())
                                 .c_str(),
                             "CNF", codes::kConfigCannotMap);
    return 0;
  }
  WordSlot slot;
  if (!table->FindFreeSlot(form.size, slot)) {
    ConfigErrorCannotMapVariable(v->tagName.GetSafeString(), table->name.GetSafeString());
    return 0;
  }
  // Marked at once, so that the next automatic variable finds a different slot.
  table->MarkUsed(form.size, slot);
  DirectAddress address;
  address.area = 'M';
  address.second = slot.word;
  address.bit = slot.bit;
  address.type = form.addressType;
  kQC_String text;
  Typ1131::FormatDirectAddress(text, address);
  // The callback runs before the variable records the address, so it has to use the text it is
  // given rather than assignedAddress.
  if (assign != nullptr) assign(v, text.GetSafeString());
  v->assignedAddress = text;
  v->assignedOutputAddress = "";
  v->allocState |= kAllocAssigned;
  item->references.push_back({'v', 0, 0, 0});
  names_.Add(v->address.GetSafeString(), static_cast<uint16_t>(group + kNameNumberBase), v->tagName.GetSafeString(),
             text.GetSafeString());
  return 1;
}

int32_t PLCWordTableManager::AllocateUserVar(AliasVariable* v, AliasVariablePtrItem*, AssignAddressCallback assign) {
  // The declared address is taken over as it stands; its space was already reserved by
  // AllocateVars.
  if (assign != nullptr) assign(v, v->address.GetSafeString());
  v->assignedAddress = v->address;
  v->assignedOutputAddress = "";
  v->allocState |= kAllocAssigned;
  return 1;
}

bool PLCWordTableManager::Translate(kQC_String& out, const kQC_String& in) const {
  DirectAddress address;
  if (!Parse(in.GetSafeString(), address)) return false;
  const PLCWordTable* table = TableHolding(address.area, address.second);
  if (table == nullptr || (table->classFlags & kWordTableTranslated) == 0) return false;
  // The offset within the table is kept: with firstWord 100 and translatedFirst 500, word 107
  // becomes 507. Bit and type stay as parsed.
  address.second = static_cast<uint16_t>(table->translatedFirst + (address.second - table->firstWord));
  address.area = table->translatedArea;
  Typ1131::FormatDirectAddress(out, address);
  return true;
}

int32_t PLCWordTableManager::AddressTranslation() {
  for (auto& group : groups_) {
    for (AliasVariablePtrItem& item : group->Items()) {
      kQC_String translated;
      // Needs the addresses that Allocate assigned. A variable outside the translated tables keeps
      // its state, and one inside keeps assignedAddress beside the translated form.
      if (!Translate(translated, item.variable->assignedAddress)) continue;
      item.variable->assignedOutputAddress = translated;
      item.variable->allocState |= kAllocTranslated | kAllocAssigned;
    }
  }
  return 1;
}

int32_t PLCWordTableManager::CheckTranslatedVar(kQC_String& out, const kQC_String& in) {
  if (Translate(out, in)) return 1;
  // The input is handed back when no translation applies, so the caller can use the output either
  // way and learn from the result which it is.
  out = in;
  return 0;
}

int32_t PLCWordTableManager::UpdateAssignedAddress(AliasVariableList* variables) {
  if (variables == nullptr) return 0;
  for (int i = 0; i < variables->GetCount(); ++i) {
    AliasVariable* target = variables->Get(i);
    const AliasVariable* mine = VariablesManager::FindByOrdinal(variables_, target->ordinal, nullptr);
    // Each ordinal in the caller's list must exist in the manager's. A missing one ends the copy,
    // and targets handled before it stay updated.
    if (mine == nullptr) return Internal(__LINE__);
    if ((mine->allocState & (kAllocAutomatic | kAllocAssigned)) == 0) continue;
    // An automatic variable that found no slot, and has no earlier address, ends the copy here.
    if (mine->assignedAddress.GetStrLength() == 0) return Internal(__LINE__);
    target->assignedAddress = mine->assignedAddress;
    target->assignedOutputAddress = mine->assignedOutputAddress;
    target->allocState = mine->allocState;
  }
  return 1;
}

std::string PLCWordTableManager::MapFileText(SheetNameCallback sheetName) const {
  std::string text = std::string(kSeparator) + kTitle + kTitle2 + kSeparator;
  // Groups appear in the order their widths were first met, not in the order of allocation, and
  // each variable is followed by its references. The name list below the table is sorted by tag
  // name instead.
  for (const auto& group : groups_) {
    for (const AliasVariablePtrItem& item : group->Items()) {
      text += VariableLine(*item.variable);
      for (const VariableReference& r : item.references) text += ReferenceLine(*item.variable, r, sheetName);
    }
  }
  text += kSeparator;
  for (uint16_t n : names_.SortedByName()) {
    const AllocatedNameEntry& entry = names_.Get(n);
    text += platform::Format("%s %s ", entry.tagName.GetSafeString(), entry.address.GetSafeString()) + "\n";
  }
  return text;
}

int32_t PLCWordTableManager::GenerateMapFile(const char* path, SheetNameCallback sheetName) {
  if (path == nullptr) return 0;
  return ReplaceFileContents(path, MapFileText(sheetName), platform::SaveSync::kNone) ? 1 : 0;
}

int32_t PLCWordTableManager::IncrementalAllocate(AliasVariableList*) { return 1; }

void PLCWordTableManager::DeleteAllTables() { tables_.RemoveAllItems(); }

void PLCWordTableManager::ResetContent() {
  DeleteAllTables();
  variables_.RemoveAllItems();
  names_.Destroy();
  // The items point at the variables removed above, so they must not outlive them.
  groups_.clear();
}

uint32_t PLCWordTableManager::GetAddressAttributes(const char* text, uint32_t options) const {
  DirectAddress address;
  if (text == nullptr || text[0] == 0 || !Parse(text, address)) return 0;
  uint32_t attributes = address.area == 'I' ? 0x20003000u : address.area == 'Q' ? 0x20004000u : 0x100F2000u;
  for (int i = 0; i < tables_.GetCount(); ++i) {
    const PLCWordTable* table = tables_.Get(i);
    if ((table->classFlags & kWordTableTranslated) == 0 || !table->Contains(address.second)) continue;
    // These are the retention values that TableClassOf reads. They are added rather than combined
    // by OR, so a word held by two translated tables counts twice.
    attributes += (table->classFlags & kWordTableRetentiveWords) != 0 ? 0x300 : 0x600;
  }
  uint8_t kind = 0;
  uint16_t code = 0;
  // Bit 0 of the options asks for the pin lookup, which compares the text exactly. "%IX0.0" then
  // gives 0x20003000 + 0x1000000 + 0x10000 = 0x21013000, if no translated table holds word 0.
  if ((options & 1) != 0 && FindBoardPin(kind, code, text) == 1)
    attributes += 0x1000000 + (kind == 1 ? 0x10000 : 0x20000);
  return attributes;
}

PLCWordTableManager& GetPLCWordTableManager() {
  // Created on the first call and shared by all callers, so tables and variables stay in it from
  // one use to the next until ResetContent is called.
  static PLCWordTableManager manager;
  return manager;
}
