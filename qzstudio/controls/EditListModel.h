// The editable list's own data, apart from its window: the choice tables of its
// first ten columns (texts with 32-bit keys and the key last set in the column),
// the records that tell the owner how an edit ended, and where an in-place editor
// goes over a cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

// The choices of one column, in the order they were added; the first 128 texts
// carry their key, later ones key 0.
struct EditListChoiceTable {
  static constexpr std::size_t kKeys = 128;

  std::vector<std::string> texts;
  std::array<int32_t, kKeys> keys{};
  int32_t currentKey = 0;

  int32_t KeyAt(std::size_t index) const { return index < kKeys ? keys[index] : 0; }
  // The first entry with that key; -1 when none has it.
  int IndexOfKey(int32_t key) const;
  // The first entry whose text begins with `prefix`; -1 when none does.
  int IndexStartingWith(std::string_view prefix) const;
};

// How an in-place edit ended: a text edit with its text (at most 64 characters),
// or a choice with the chosen entry's key.
struct EditListRecord {
  enum class Kind { kText, kChoice };
  static constexpr std::size_t kMaxText = 64;

  Kind kind = Kind::kText;
  int32_t reserved = 0;
  int32_t row = 0;
  int32_t column = 0;
  std::string text;
  int32_t key = 0;
  bool operator==(const EditListRecord&) const = default;
};

class EditListModel {
 public:
  static constexpr int kColumns = 10;
  // The control ids of the two in-place editors, which tell the records apart.
  static constexpr int kTextEditorId = 0x1234;
  static constexpr int kChoiceEditorId = 0x1235;
  static constexpr int kEditorGrowth = 4;          // extra height of the text edit
  static constexpr int kDropDownCellHeights = 30;  // drop-down height in cell heights

  // 1, or 0 for a column above 9 (nothing stored).
  int AddColumnChoice(int column, std::string_view text, int32_t key);
  // The column's table; null for a column outside 0 to 9.
  const EditListChoiceTable* Table(int column) const;
  // Makes the key the column's current key and answers the text of the first entry
  // with it: empty when no entry has it (or the column has no table).
  std::string SetItemChoice(int column, int32_t key);

  void SetEditCell(int row, int column) { editRow_ = row, editColumn_ = column; }
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }

  // The record of an edit that ended in the editor `editorId` with `text` (none
  // when cancelled) or the chosen entry's `key`, for the edit cell; none for an
  // unknown editor, or for a text edit ended with Escape (the owner is not told).
  std::optional<EditListRecord> EndEdit(int editorId, const std::optional<std::string>& text, int32_t key) const;

  // Where an editor goes over a cell with `columnWidth`, in a client area whose
  // right edge is `clientRight`: the rectangle, and the horizontal scroll that
  // brings a cell outside the client area into it (0 when none is needed).
  struct Placement {
    platform::Rect rect;
    int32_t scroll = 0;
  };
  static Placement PlaceEditor(const platform::Rect& cell, int32_t columnWidth, int32_t clientRight, bool choice);
  // The text edit's right edge once its text (measured plus 5 pixels) no longer
  // fits: left + width, at most the client's right edge; `right` while it fits.
  static int32_t GrownRight(int32_t left, int32_t right, int32_t textWidth, int32_t clientRight);

 private:
  std::array<EditListChoiceTable, kColumns> tables_;
  int editRow_ = -1;
  int editColumn_ = -1;
};
