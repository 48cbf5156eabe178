/*
 * Builds the display rows for a list of variables and cuts a chosen tag name to the longest
 * reference allowed.
 */
#include "qzstudio/dialogs/ResourceRows.h"

#include "commons/text/typ1131.h"
#include "commons/vars/AliasVariable.h"

std::vector<ResourceRow> MakeResourceRows(const AliasVariableList& variables) {
  std::vector<ResourceRow> rows;
  for (int i = 0; i < variables.GetCount(); ++i) {
    const AliasVariable* v = variables.Get(i);
    // A null entry gives no row, so a row's index can be lower than its variable's index.
    if (v == nullptr) continue;
    ResourceRow row;
    row[0] = v->tagName.GetSafeString();
    row[1] = v->address.GetSafeString();
    row[2] = Iec1131TypeName(v->dataType);
    row[3] = v->description.GetSafeString();
    row[4] = v->resourceName.GetSafeString();
    row[7] = "1";
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ChosenReference(const std::string& tagName) { return tagName.substr(0, kMaxResourceReference); }
