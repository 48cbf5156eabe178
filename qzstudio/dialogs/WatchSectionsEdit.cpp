/*
 * Edits a copy of the section list and keeps the displayed rows in step with it. A row carries its
 * section's id, and operations go from the row through that id to the section in the copy. New or
 * Modify sets the mode, then Update checks and stores the name and returns to idle. The rows start
 * empty, so FillRows has to run before a row can be selected.
 */
#include "qzstudio/dialogs/WatchSectionsEdit.h"

#include <algorithm>

#include "platform/Format.h"

namespace {

bool IsValidName(const std::string& name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(kWatchSectionNameLength)) return false;
  return name.find_first_not_of(kWatchSectionNameChars) == std::string::npos;
}

}  // namespace

WatchSectionsEdit::WatchSectionsEdit(WatchSectionList& copy, const WatchManager& live) : copy_(copy), live_(live) {}

WatchSectionRow WatchSectionsEdit::MakeRow(std::size_t place, const WatchSection& section) {
  // A null name becomes an empty text, since a std::string cannot be built from a null pointer.
  const char* name = section.GetName();
  return {platform::Format("%d", static_cast<int>(place + 1)), name != nullptr ? name : "", section.GetId()};
}

void WatchSectionsEdit::FillRows() {
  rows_.clear();
  for (int i = 0; i < copy_.GetCount(); ++i) rows_.push_back(MakeRow(rows_.size(), *copy_.Get(i)));
}

bool WatchSectionsEdit::IsRowName(const std::string& name) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const WatchSectionRow& row) { return row.name == name; });
}

WatchSectionsControls WatchSectionsEdit::UpdateControls(int selectedRow, const std::string& name) const {
  WatchSectionsControls c;
  if (mode_ == kIdle) {
    const bool selected = selectedRow >= 0 && selectedRow < static_cast<int>(rows_.size());
    c.newSection = true;
    c.modify = selected;
    c.remove = selected;
    c.removeAll = copy_.GetCount() > 0;
    c.ok = true;
    return c;
  }
  c.name = true;
  // While renaming, the section's own name is among the rows, so the duplicate test is left out
  // and an unchanged name can be confirmed.
  c.update = !name.empty() && (mode_ == kRename || !IsRowName(name));
  return c;
}

WatchSection* WatchSectionsEdit::SectionOfRow(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  // Looks up by id rather than by row index, so the rows and the list need not share an order.
  return copy_.FindById(rows_[static_cast<std::size_t>(row)].code);
}

std::string WatchSectionsEdit::SelectedName(int selectedRow) const {
  const WatchSection* section = SectionOfRow(selectedRow);
  return section != nullptr && section->GetName() != nullptr ? section->GetName() : "";
}

std::string WatchSectionsEdit::New() {
  if (copy_.GetCount() >= WatchSection::kMaxSections) return "Sorry, max number of sections reached";
  mode_ = kNew;
  return {};
}

std::string WatchSectionsEdit::Update(int& selectedRow, const std::string& name) {
  if (!IsValidName(name)) return "Invalid section name";
  if (mode_ == kNew) {
    if (IsRowName(name)) return "A section with this name already exists";
    const uint8_t code = copy_.FirstFreeId();
    if (code == WatchSection::kNoFreeId) return {};
    WatchSection section;
    section.Set(code, name.c_str(), "");
    copy_.AddItem(&section, 1);
    rows_.push_back(MakeRow(rows_.size(), section));
    selectedRow = static_cast<int>(rows_.size()) - 1;
  } else if (mode_ == kRename) {
    if (WatchSection* section = SectionOfRow(selectedRow)) {
      // Passes the id and description back unchanged, so only the name differs afterwards.
      section->Set(section->GetId(), name.c_str(), section->GetDescription());
      rows_[static_cast<std::size_t>(selectedRow)].name = name;
    }
  }
  mode_ = kIdle;
  return {};
}

bool WatchSectionsEdit::HasWatches(uint32_t mask) const {
  // Held until the function returns, so the scan of the entries runs entirely under the lock.
  const auto lock = live_.LockEntries();
  return live_.AnyEntryInSections(mask) != 0;
}

std::string WatchSectionsEdit::Remove(int& selectedRow) {
  const WatchSection* section = SectionOfRow(selectedRow);
  if (section == nullptr) return {};
  // Taken before the removal, because the pointer leads into the list that is about to change.
  const uint8_t code = section->GetId();
  if (code == 0) return "Can't remove the default watch section";
  // Section 3 gives the mask 0x8; the & 31 keeps the shift below 32, beyond which it is undefined.
  if (HasWatches(1u << (code & 31))) return "This section contains watches, remove all the watches before delete";
  copy_.Remove(copy_.IndexOfId(code));
  // Later rows keep their written number: removing the second of three leaves "1" and "3".
  rows_.erase(rows_.begin() + selectedRow);
  selectedRow = -1;
  return {};
}

std::string WatchSectionsEdit::RemoveAll() {
  // The mask has every bit set, so watches in the default section also block this.
  if (HasWatches(0xFFFFFFFFu)) return "Sections contain watches, remove all the watches before delete";
  copy_.RemoveAllItems();
  copy_.AddDefaultSection();
  FillRows();
  return {};
}
