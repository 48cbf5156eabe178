/*
 * Builds the type and attribute choices, the type rule for an attribute word, and the rows showing
 * where an address is used.
 */
#include "qzstudio/dialogs/dpagedconfiguration/VariableProperties.h"

#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "qzstudio/plctables/VariableAttributeText.h"

namespace variable_properties {

namespace {

constexpr uint32_t kRetain = 0x300;
constexpr uint32_t kClassGlobal = 0x2000;

}  // namespace

std::vector<std::pair<std::string, int32_t>> TypeChoices() {
  std::vector<std::pair<std::string, int32_t>> choices;
  for (uint16_t code : {kIecBool, kIecWord, kIecDword}) choices.emplace_back(Typ1131::GetWatchTypeName(code), code);
  return choices;
}

std::vector<std::pair<std::string, int32_t>> AttributeChoices() {
  std::vector<std::pair<std::string, int32_t>> choices;
  for (int32_t word : {0x2000, 0x2300, 0x4600}) choices.emplace_back(VariableAttributesText(word), word);
  return choices;
}

TypeRule TypeRuleOf(uint32_t attributes) {
  // Each test masks out a whole field and compares it, so a retention field with only some of the
  // 0x300 bits set does not match. Words that fail both tests get the rule with kIecBool.
  if ((attributes & kAttributeRetention) == kRetain) return {};
  if ((attributes & kAttributeClass) == kClassGlobal) return {};
  return TypeRule{true, kIecBool};
}

std::vector<UsageRow> UsageRows(const AliasVariableList& uses, const char* address,
                                const std::function<std::string(uint16_t sheet)>& sheetName) {
  DirectAddress filter;
  // Null is caught before parsing; an address that does not parse gives no rows rather than all
  // uses.
  if (address == nullptr || Typ1131Parser().ParseDirectAddress(address, &filter, 0) == 0) return {};
  AliasVariableList selected;
  VariablesManager::BuildVariableList(&selected, &uses, &filter, VARFILTER_AREA | VARFILTER_TYPE | VARFILTER_NUMBERS);
  std::vector<UsageRow> rows;
  for (int i = 0; i < selected.GetCount(); ++i) {
    const AliasVariable& use = *selected.Get(i);
    // A use of kind 'v' has a fixed place text; others go through the callback, and an empty
    // callback leaves the place blank.
    const std::string place = use.kind == 'v' ? ">TABLE<" : (sheetName ? sheetName(use.sheet) : "");
    rows.push_back({use.address.GetSafeString(), place, use.description.GetSafeString()});
  }
  return rows;
}

}  // namespace variable_properties
