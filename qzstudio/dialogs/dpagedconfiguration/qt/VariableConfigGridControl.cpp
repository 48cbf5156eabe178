/*
 * Fills a column's in-place list with the text and data pairs VariableGridRows offers for it.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"

#include "qzstudio/controls/grid/qt/CInPlaceList.h"

void VariableConfigGridControl::FillListItems(int32_t col, CInPlaceList& list) {
  for (const auto& [text, data] : VariableGridRows::ListChoices(col)) list.AddStringWithData(text, data);
}
