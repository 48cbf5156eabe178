// The three pages of the port sheet as values: what each shows, how it loads from
// and saves into the comm section of the lent configuration copy, the LAN page's
// enabling rule, and the port type the sheet's OK sequence leaves (every page saves
// after the type was cleared, no type means serial, and the active page saves last).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "commons/xml/IDEConfiguration.h"
#include "plclink/plclink.h"

// The entries of the port list ("COM1" .. "COM32", data 1 .. 32) and of both baud lists.
struct ListEntry {
  std::string text;
  uint32_t data;
};
std::span<const ListEntry> SerialPortEntries();
std::span<const ListEntry> BaudRateEntries();
// The index of the entry with that data, or -1 (no selection).
int FindEntry(std::span<const ListEntry> entries, uint32_t data);
// The data of the selected entry; 0 without a selection.
uint32_t EntryData(std::span<const ListEntry> entries, int index);

// The one entry of the adapter list.
inline constexpr const char* kLanAdapterText = "Quenby Eth. Port";
inline constexpr uint32_t kLanAdapterData = 2;

struct SerialPage {
  bool useSerial = false;
  int port = -1;  // selection of the port list
  int baud = -1;  // selection of the baud list

  void Load(const CommSection& comm);
  void Save(CommSection& comm) const;
  bool ListsEnabled() const { return useSerial; }
};

struct LanPage {
  bool shown = false;  // set when the page is first entered; it saves only then
  bool useLan = false;
  uint32_t address = 0;  // first octet in the most significant byte
  bool sameBaud = false;
  int tunnelBaud = -1;       // selection of the tunnelling list: its own rate
  bool tunnelKnown = false;  // tunnelBaud was loaded once in this run of the sheet

  void Load(const CommSection& comm);
  void Save(CommSection& comm) const;
  // The same-baud box clicked into `checked`: when it is now checked, the list's
  // choice becomes the copy's tunnelling baud rate first.
  void ClickSameBaud(bool checked, CommSection& comm);
  // The enabling rule: the nine LAN controls, the tunnelling list's own state and
  // the baud rate it shows (the serial one when the box is checked).
  struct Enabling {
    bool controls;
    bool list;
    uint32_t shownBaud;
  };
  Enabling Rule(const CommSection& comm) const;
};

inline constexpr int kSlaveAddressChars = 5;

struct SlaveAddressPage {
  std::string text;

  void Load(const CommSection& comm);
  // The decimal address, or nothing when the text is not a number or exceeds 65535.
  std::optional<uint16_t> Parse() const;
  // False, leaving the copy as it is, for a text Parse refuses.
  bool Save(CommSection& comm) const;
};

enum PortPageIndex : int { kSerialPageIndex, kLanPageIndex, kSlaveAddressPageIndex };

struct PortPages {
  SerialPage serial;
  LanPage lan;
  SlaveAddressPage slave;

  // A page is left (it saves) or entered (it loads; the LAN page is shown from then on).
  // Leaving answers false when the page refuses its values.
  bool Leave(int page, CommSection& comm);
  void Enter(int page, const CommSection& comm);
  // The OK sequence with `active` the page shown; false (and OK refused) when a page
  // refuses its values.
  bool Ok(int active, CommSection& comm);
};
