/*
 * Holds the festivity list being edited as rows and mirrors it into the archive: an edit changes
 * the rows first, then CopyToArchive rebuilds the archive's list from them. Row i is therefore
 * festivity i, the index that the channels' mask bits use. Lists from the controller or the
 * defaults come in through FillFrom, after which the calendar is rebuilt from the new dates. The
 * functions of festivity_config move lists between config.xml and memory, and Merge brings the
 * stored list in line with the archive.
 */
#include "qzstudio/dialogs/domotic/FestivityTable.h"

#include <algorithm>

#include "commons/xml/xmlmanager.h"
#include "platform/Format.h"

namespace {

constexpr std::size_t kMaxDescription = 255;
constexpr const char* kMonths[] = {"Genuary", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

PCTimFestivity Dated(const char* name, uint8_t day, uint8_t month) {
  PCTimFestivity festivity;
  festivity.name = name;
  festivity.day = day;
  festivity.month = month;
  return festivity;
}

}  // namespace

std::vector<std::string> FestivityTable::DayChoices() {
  std::vector<std::string> choices{kNotUsed};
  for (int d = 1; d <= 31; ++d) choices.push_back(std::to_string(d));
  return choices;
}

std::vector<std::string> FestivityTable::MonthChoices() {
  std::vector<std::string> choices{kNotUsed};
  // With kNotUsed at position 0, a choice's position equals its month number: "March" stands at 3.
  choices.insert(choices.end(), std::begin(kMonths), std::end(kMonths));
  return choices;
}

bool FestivityTable::Add() {
  // Tested first, so that a full archive takes no date from the calendar.
  if (archive_.festivities.GetCount() >= domotic::kMaxFestivities) return false;
  FestivityRow row;
  if (!calendar_.TakeFirstFree(row.day, row.month)) return false;
  row.description = platform::Format("Festivity%d", static_cast<int>(rows_.size() + 1));
  rows_.push_back(row);
  CopyToArchive();
  return true;
}

bool FestivityTable::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  rows_.erase(rows_.begin() + row);
  CopyToArchive();
  // The masks refer to festivities by position, so they have to shift with the list: after row 2
  // goes, a channel that had bit 3 set has bit 2 set.
  archive_.RemoveFestivityFromMasks(row);
  return true;
}

void FestivityTable::EndEdit(int row, int column, const std::string& text, int key) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  FestivityRow& r = rows_[row];
  if (column == 0) r.description = text;
  if (column == 1 && key >= 0 && key <= 31) r.day = static_cast<uint8_t>(key);
  if (column == 2 && key >= 0 && key <= 12) r.month = static_cast<uint8_t>(key);
  // Clears the partner too: with day 25 and month 12, key 0 in the month column leaves 0 and 0. A
  // key out of range changes nothing, but the archive is still rebuilt.
  if ((column == 1 || column == 2) && key == 0) r.day = r.month = 0;
  CopyToArchive();
}

void FestivityTable::FillFrom(const PCTimFestivityList& festivities) {
  rows_.clear();
  for (int i = 0; i < festivities.GetCount(); ++i) {
    const PCTimFestivity* f = festivities.Get(i);
    rows_.push_back({f->name.GetSafeString(), f->day, f->month});
  }
  CopyToArchive();
}

void FestivityTable::CopyToArchive() {
  archive_.festivities.RemoveAllItems();
  for (const FestivityRow& row : rows_) {
    const std::string name = row.description.substr(0, kMaxDescription);
    archive_.festivities.Add(Dated(name.c_str(), row.day, row.month));
  }
}

void FestivityTable::TakeControllerTable(const domotic::FestivitiesReply& reply, const PCTimFestivityList& current) {
  if (reply.done && reply.count <= domotic::kMaxFestivities) {
    archive_.festivities.RemoveAllItems();
    for (const domotic::FestivityDate& date : reply.dates) {
      // An undated record is left out; Find with zeros could otherwise match an unused festivity
      // in `current` and lend its name.
      if (date.day == 0 || date.month == 0) continue;
      const PCTimFestivity* twin = current.Find(date.day, date.month);
      archive_.festivities.Add(Dated(twin ? twin->name.GetSafeString() : kNoDescription, date.day, date.month));
    }
  }
  const PCTimFestivityList festivities = archive_.festivities;
  FillFrom(festivities);
  calendar_.Rebuild(archive_.festivities);
}

void FestivityTable::TakeDefault(const PCTimFestivityList& defaults) {
  FillFrom(defaults);
  calendar_.Rebuild(defaults);
}

std::vector<domotic::Bytes> FestivityTable::WriteRequests() const {
  std::vector<domotic::Bytes> requests;
  for (int i = 0; i < archive_.festivities.GetCount(); ++i) {
    const PCTimFestivity* f = archive_.festivities.Get(i);
    // Undated festivities are sent as well, so the record number stays equal to the position that
    // mask bits refer to.
    requests.push_back(domotic::FestivityWriteRequest(static_cast<uint16_t>(i), f->day, f->month));
  }
  return requests;
}

namespace festivity_config {

PCTimFestivityList Read(const char* file, const char* section) {
  PCTimFestivityList list;
  XMLManager xml;
  if (xml.Load(file) == 0) return list;
  xml.SetStandalone(0);
  const int32_t count = xml.OpenPath(section);
  for (int32_t i = 0; i < count; ++i) {
    // A child that cannot be selected ends the reading; the festivities gathered so far are still
    // returned.
    if (!xml.SelectChildAt(i)) break;
    PCTimFestivity festivity;
    festivity.ordinal = static_cast<uint32_t>(XMLManager::ParseDecimal(xml.GetChildValue("Ordinal")));
    festivity.day = static_cast<uint8_t>(XMLManager::ParseDecimal(xml.GetChildValue("Day")));
    festivity.month = static_cast<uint8_t>(XMLManager::ParseDecimal(xml.GetChildValue("Month")));
    festivity.name = xml.GetChildValue("Descp");
    list.Add(festivity);
  }
  xml.Close();
  return list;
}

void Write(XMLManager& xml, const char* section, const PCTimFestivityList& list) {
  xml.SetStandalone(0);
  xml.OpenPath(section);
  // Without clearing, a list of three written over one of five would leave festivity_004 and
  // festivity_005 behind.
  xml.ClearSection();
  xml.OpenPath(section);
  for (int i = 0; i < list.GetCount(); ++i) {
    const PCTimFestivity* f = list.Get(i);
    // Both the element name and the ordinal come from the position, so an ordinal loaded by Read
    // is not kept.
    const std::string child = platform::Format("festivity_%03d", i + 1);
    xml.WriteInt(child.c_str(), "Ordinal", i + 1);
    xml.WriteInt(child.c_str(), "Day", f->day);
    xml.WriteInt(child.c_str(), "Month", f->month);
    xml.WriteString(child.c_str(), "Descp", f->name.GetSafeString());
  }
}

int WriteCurrent(const char* file, const PCTimFestivityList& current) {
  XMLManager xml;
  if (xml.Load(file) == 0) return 0;
  Write(xml, kCurrent, current);
  const int32_t saved = xml.Save(file);
  xml.Close();
  return saved != 0 ? 1 : 0;
}

// Works by mark and sweep: dates found in the archive are marked, and what stays unmarked is
// removed. With 1/1 and 25/12 in `current` and 25/12 and 6/1 in the archive, the result is 25/12,
// 6/1. When the archive holds a date twice, the later name wins.
void Merge(PCTimFestivityList& current, const PCTimFestivityList& archive) {
  current.ClearMarks();
  for (int i = 0; i < archive.GetCount(); ++i) {
    const PCTimFestivity* f = archive.Get(i);
    if (!f->IsDated()) continue;
    PCTimFestivity* twin = current.Find(f->day, f->month);
    if (twin) {
      twin->name = f->name;
      twin->mark = PCTimFestivity::kMarked;
      continue;
    }
    PCTimFestivity copy = Dated(f->name.GetSafeString(), f->day, f->month);
    // Needed because RemoveUnmarked would drop the new date again.
    copy.mark = PCTimFestivity::kMarked;
    current.Add(copy);
  }
  current.RemoveUnmarked();
}

}  // namespace festivity_config
