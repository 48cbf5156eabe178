// The festivities page without its window: the rows of its list (description, day,
// month), the calendar of dates given out, and what its buttons and the controller's
// replies do to the rows and to the sheet's archive. The festivities of config.xml:
// the "current" list the page keeps there and the "default" list it offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/dialogs/domotic/FestivityCalendar.h"
#include "qzstudio/dialogs/domotic/PCTimArchive.h"

class XMLManager;

struct FestivityRow {
  std::string description;
  uint8_t day = 0;
  uint8_t month = 0;
  // The row data of the list: day | month << 8.
  uint32_t Data() const { return day | static_cast<uint32_t>(month) << 8; }
};

class FestivityTable {
 public:
  static constexpr const char* kFullText = "Maximum number of festivities reached";
  static constexpr const char* kNoDescription = "?nodesc?";
  static constexpr const char* kNotUsed = "*Not Used*";
  // The choice texts of the day (0 = not used, 1-31) and month (0-12) columns.
  static std::vector<std::string> DayChoices();
  static std::vector<std::string> MonthChoices();

  explicit FestivityTable(PCTimArchive& archive) : archive_(archive) {}

  const std::vector<FestivityRow>& Rows() const { return rows_; }
  FestivityCalendar& Calendar() { return calendar_; }
  PCTimArchive& Archive() const { return archive_; }

  // "@add": false when the archive already holds 80 festivities (nothing added).
  bool Add();
  // "@remove": the row goes, and each channel's selection of the later festivities
  // moves down with them. False for no such row.
  bool Remove(int row);
  // The end of an edit: column 0 takes `text`, columns 1 and 2 the chosen key; key 0
  // ("*Not Used*") in either clears both the day and the month.
  void EndEdit(int row, int column, const std::string& text, int key);
  // Replaces the rows by the list's festivities and copies them into the archive.
  void FillFrom(const PCTimFestivityList& festivities);
  void CopyToArchive();

  // Reply 1013: a done reply of at most 80 records replaces the archive's
  // festivities by the controller's dated ones, named after their twins in
  // `current` ("?nodesc?" without one); then the rows and the calendar follow the
  // archive whatever the reply was.
  void TakeControllerTable(const domotic::FestivitiesReply& reply, const PCTimFestivityList& current);
  // "@default" answered with OK.
  void TakeDefault(const PCTimFestivityList& defaults);

  // The payloads "@save" sends after its begin request: one per festivity of the archive.
  std::vector<domotic::Bytes> WriteRequests() const;

 private:
  PCTimArchive& archive_;
  std::vector<FestivityRow> rows_;
  FestivityCalendar calendar_;
};

// The festivities of the IDE configuration file.
namespace festivity_config {

inline constexpr const char* kCurrent = "//XML_kQ_Tarvex//fbd_components_config//weektimer//festivities//current";
inline constexpr const char* kDefault = "//XML_kQ_Tarvex//fbd_components_config//weektimer//festivities//default";

// The section's festivities (empty when the file cannot be loaded).
PCTimFestivityList Read(const char* file, const char* section);
// Replaces a section of the loaded document by the list ("festivity_001", ... with
// their "Ordinal", "Day", "Month" and "Descp"); the document is not saved.
void Write(XMLManager& xml, const char* section, const PCTimFestivityList& list);
// Replaces the "current" section by the list and saves the file atomically; 1, or
// 0 when the file could not be loaded or saved (it is then as it was).
int WriteCurrent(const char* file, const PCTimFestivityList& current);
// The "current" list after a save: the archive's dated festivities, those already
// listed keeping their place (with the archive's description), new dates appended.
void Merge(PCTimFestivityList& current, const PCTimFestivityList& archive);

}  // namespace festivity_config
