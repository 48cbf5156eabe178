// The three pages of the port sheet as values: what each shows, how it loads from
// and saves into the comm section of the lent configuration copy, the LAN page's
// enabling rule, and the port type the sheet's OK sequence leaves (every page saves
// after the type was cleared, no type means serial, and the active page saves last).
//
// The serial port is a text: an entry of the list ("COM1" to "COM32", then the
// machine's serial devices) or a device path typed in (such as the pseudo-terminal
// of the simulated controller). The LAN page takes the controller's UDP port beside
// its address. A page whose box is checked refuses a text that names no port.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commons/xml/IDEConfiguration.h"
#include "plclink/plclink.h"

// The entries of the port list ("COM1" .. "COM32", data 1 .. 32) and of both baud lists.
struct ListEntry {
  std::string text;
  uint32_t data;
};
std::span<const ListEntry> SerialPortEntries();
// The texts of the serial list: "COM1" to "COM32", then those of `devices` (the
// machine's, platform::ListSerialDevices) that no COM number reaches.
std::vector<std::string> SerialListTexts(const std::vector<std::string>& devices);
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
  std::string port;  // the port field: "COM3", a device path, or empty (none)
  int baud = -1;     // selection of the baud list

  void Load(const CommSection& comm);
  // False, leaving the copy as it is, when the page refuses its port.
  bool Save(CommSection& comm) const;
  // The port field names a port ("COM1" to "COM32" in any case, a device path) or is
  // empty; the page refuses any other text while its box is checked.
  bool Accepts() const;
  bool Refuses() const;
  bool ListsEnabled() const { return useSerial; }
};

struct LanPage {
  bool shown = false;  // set when the page is first entered; it saves only then
  bool useLan = false;
  uint32_t address = 0;  // first octet in the most significant byte
  std::string port;      // the controller's UDP port, in decimal
  bool sameBaud = false;
  int tunnelBaud = -1;       // selection of the tunnelling list: its own rate
  bool tunnelKnown = false;  // tunnelBaud was loaded once in this run of the sheet

  void Load(const CommSection& comm);
  // False, leaving the copy as it is, when the page refuses its port.
  bool Save(CommSection& comm) const;
  // The port is a number from 1 to 65535; the page, once shown, refuses any other
  // text while its box is checked.
  bool Accepts() const;
  bool Refuses() const;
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
  bool Refuses() const { return !Parse().has_value(); }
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
  // The OK sequence with `active` the page shown; false (and OK refused, the copy as
  // it was) when a page refuses its values, that page in `refused`.
  bool Ok(int active, CommSection& comm, int* refused = nullptr);
  // What a page's refusal tells the user.
  static const char* Refusal(int page);
};
