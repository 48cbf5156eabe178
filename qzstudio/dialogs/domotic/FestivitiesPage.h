// The festivities page without its window: the table of rows over the sheet's
// archive, the "current" and "default" lists of config.xml, and the exchanges with
// the live-control thread: "@load" reads the controller's table (request 13),
// "@save" merges the archive into "current", writes config.xml and sends the
// table (request 11: begin, then one a festivity), at most eight requests
// outstanding, the next one sent on each reply.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "qzstudio/dialogs/domotic/FestivityTable.h"

class FestivitiesPage {
 public:
  static constexpr uint16_t kSubscriber = 1202;
  static constexpr int kMaxOutstanding = 8;

  FestivitiesPage(PCTimArchive& archive, std::string configFile) : table_(archive), file_(std::move(configFile)) {}

  // Reads both lists from config.xml and the controller's table.
  void Start();
  FestivityTable& Table() { return table_; }
  const PCTimFestivityList& Current() const { return current_; }
  const PCTimFestivityList& Defaults() const { return defaults_; }

  // "@load": false when the live-control thread has no queue or more than 8 wait.
  bool Load();
  // "@save": false, after a message box, when config.xml could not be written
  // (the file stays as it was); the controller's table is sent all the same.
  bool Save();
  // A reply for the page (1011 sends the next waiting write, 1013 takes the table).
  void OnReply(uint16_t code, const uint8_t* data, uint16_t length);
  // Requests 11 built and not yet sent.
  std::size_t WaitingWrites() const { return waiting_.size(); }

 private:
  void SendWrites();

  FestivityTable table_;
  std::string file_;
  PCTimFestivityList current_;
  PCTimFestivityList defaults_;
  std::deque<domotic::Bytes> waiting_;
  int outstanding_ = 0;
};
