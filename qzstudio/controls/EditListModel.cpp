/*
 * Stores the choices of each column, turns the end of an in-place edit into a record and computes
 * where the editor goes. SetEditCell has to come before EndEdit, which takes row and column from
 * it and would otherwise report -1 for both. The placement functions are static and work from
 * their arguments alone.
 */
#include "qzstudio/controls/EditListModel.h"

#include <algorithm>

int EditListChoiceTable::IndexOfKey(int32_t key) const {
  // Texts from index 128 on count as key 0, so a search for 0 can find one of them.
  for (std::size_t index = 0; index < texts.size(); ++index) {
    if (KeyAt(index) == key) return static_cast<int>(index);
  }
  return -1;
}

int EditListChoiceTable::IndexStartingWith(std::string_view prefix) const {
  for (std::size_t index = 0; index < texts.size(); ++index) {
    // The comparison is case-sensitive, and an empty prefix matches the first entry.
    if (std::string_view(texts[index]).starts_with(prefix)) return static_cast<int>(index);
  }
  return -1;
}

int EditListModel::AddColumnChoice(int column, std::string_view text, int32_t key) {
  if (column < 0 || column >= kColumns) return 0;
  EditListChoiceTable& table = tables_[static_cast<std::size_t>(column)];
  // The size before the append is the new entry's index, so the key must be stored first. The
  // 129th text finds size 128 and gets no key.
  if (table.texts.size() < EditListChoiceTable::kKeys) table.keys[table.texts.size()] = key;
  table.texts.emplace_back(text);
  return 1;
}

const EditListChoiceTable* EditListModel::Table(int column) const {
  return column >= 0 && column < kColumns ? &tables_[static_cast<std::size_t>(column)] : nullptr;
}

std::string EditListModel::SetItemChoice(int column, int32_t key) {
  if (column < 0 || column >= kColumns) return {};
  EditListChoiceTable& table = tables_[static_cast<std::size_t>(column)];
  // Stored even when no entry has the key, in which case the answer is empty.
  table.currentKey = key;
  const int index = table.IndexOfKey(key);
  return index >= 0 ? table.texts[static_cast<std::size_t>(index)] : std::string();
}

std::optional<EditListRecord> EditListModel::EndEdit(int editorId, const std::optional<std::string>& text,
                                                     int32_t key) const {
  EditListRecord record;
  record.row = editRow_;
  record.column = editColumn_;
  // A choice is reported whether or not `text` is set.
  if (editorId == kChoiceEditorId) {
    record.kind = EditListRecord::Kind::kChoice;
    record.key = key;
    return record;
  }
  if (editorId != kTextEditorId || !text.has_value()) return std::nullopt;
  record.text = text->substr(0, EditListRecord::kMaxText);
  return record;
}

EditListModel::Placement EditListModel::PlaceEditor(const platform::Rect& cell, int32_t columnWidth,
                                                    int32_t clientRight, bool choice) {
  Placement placement{cell, 0};
  platform::Rect& rect = placement.rect;
  // The scroll equals the cell's left edge, so the editor starts at 0: a cell at -30 gives scroll
  // -30, one at 500 in a client area 400 wide gives 500.
  if (cell.left < 0 || cell.left > clientRight) {
    placement.scroll = cell.left;
    rect.left -= cell.left;
  }
  rect.right = std::min(rect.left + columnWidth, clientRight);
  const int32_t height = cell.bottom - cell.top;
  // A choice needs room for its open list: a cell 20 high adds 600, a text edit just 4.
  rect.bottom = cell.bottom + (choice ? kDropDownCellHeights * height : kEditorGrowth);
  return placement;
}

int32_t EditListModel::GrownRight(int32_t left, int32_t right, int32_t textWidth, int32_t clientRight) {
  // With left 10, right 60 and a text of 50, 55 is wanted but 50 is there, so the edge moves to 65
  // or stops at the client's.
  const int32_t wanted = textWidth + 5;
  if (wanted <= right - left) return right;
  return std::min(left + wanted, clientRight);
}
