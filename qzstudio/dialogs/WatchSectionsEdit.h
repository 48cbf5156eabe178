// The watch sections dialog without its window: a copy of the watch sections, the
// rows its list shows, the mode (idle, a new section being named, the selected one
// renamed) and the rules of its buttons. Refusals answer the text of the box the
// dialog shows and change nothing.
//
// The removal checks ask the live watch manager under its lock, never the copy, so a
// section that holds watches is never removed here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commons/vars/WatchManager.h"

// The characters a section name may hold, and its length.
inline constexpr const char* kWatchSectionNameChars =
    " _ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr int kWatchSectionNameLength = 32;

struct WatchSectionRow {
  std::string number;  // "#": the row's place when it was written, from 1
  std::string name;
  uint8_t code = 0;
};

// Which controls are enabled.
struct WatchSectionsControls {
  bool newSection = false;
  bool modify = false;
  bool remove = false;
  bool removeAll = false;
  bool update = false;
  bool name = false;  // the label and the edit of the section name
  bool ok = false;
};

class WatchSectionsEdit {
 public:
  enum Mode : int { kIdle = 0, kNew = 1, kRename = 2 };

  // Works on `copy`; the checks against watches ask `live`.
  WatchSectionsEdit(WatchSectionList& copy, const WatchManager& live);

  // One row per section of the copy.
  void FillRows();
  const std::vector<WatchSectionRow>& Rows() const { return rows_; }
  int GetMode() const { return mode_; }

  // The enabled controls for the selected row (-1: none) and the typed name.
  WatchSectionsControls UpdateControls(int selectedRow, const std::string& name) const;
  // The section name the edit shows for a selected row (empty for none).
  std::string SelectedName(int selectedRow) const;

  // Each answers the text of a refusal's box, or an empty text when it went ahead.
  std::string New();
  void Modify() { mode_ = kRename; }
  // Stores the typed name; `selectedRow` in and out (a new section's row is selected).
  std::string Update(int& selectedRow, const std::string& name);
  // Removes the selected section; `selectedRow` becomes -1 when it went.
  std::string Remove(int& selectedRow);
  std::string RemoveAll();

 private:
  WatchSection* SectionOfRow(int row) const;
  bool HasWatches(uint32_t mask) const;
  bool IsRowName(const std::string& name) const;
  static WatchSectionRow MakeRow(std::size_t place, const WatchSection& section);

  WatchSectionList& copy_;
  const WatchManager& live_;
  std::vector<WatchSectionRow> rows_;
  int mode_ = kIdle;
};
