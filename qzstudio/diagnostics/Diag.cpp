/*
 * Carries error reports, log messages and counter updates to the log files, the trace and the
 * user. InstallDiagnostics has to run first: it registers the handlers through which RaiseError
 * and LogMessage reach this code. A file line is then built by DiagLogLine, located by DiagLogPath
 * and written by AppendToFile, with a pause after a successful write. The settings are shared
 * between threads behind a mutex and are handed out as copies, so a caller never holds a reference
 * into them.
 */
#include "qzstudio/diagnostics/Diag.h"

#include <array>
#include <chrono>
#include <mutex>
#include <thread>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/text/datetime.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/OutputChannels.h"

namespace {

constexpr int kBuildNumber = 431;
constexpr char kBuildLetter = 'N';
constexpr const char* kBuildDate = "Gen. 31, 2018";
constexpr const char* kCoreLog = "corelog.txt";
constexpr uint32_t kDaysSaturdayToSunday = 6;  // 2000-01-01 was a Saturday

// A function-local static is built on first use, so the settings can be reached even while other
// files' globals are still being initialised.
std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

DiagSettings& Settings() {
  static DiagSettings s;
  return s;
}

struct Counter {
  uint32_t count = 0;
  int32_t value = 0;
};
std::array<Counter, kDiagCounterCount> g_counters{};

void Pause(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Appends `text` to the file; false when it cannot be opened or written, or when
// there is no path.
bool AppendToFile(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  platform::File file;
  // Opening the existing file comes first so that its earlier lines are kept; a new one is made
  // only when that fails. With a missing folder both attempts fail.
  if (!file.Open(path, platform::FileAccess::Write, platform::FileCreation::OpenExisting) &&
      !file.Open(path, platform::FileAccess::Write, platform::FileCreation::CreateNew)) {
    return false;
  }
  // The file opens at its start, so without this step the new text would overwrite the oldest
  // lines.
  if (file.Seek(0, platform::SeekOrigin::End) < 0) return false;
  const bool written = file.Write(text.data(), text.size()) == static_cast<int64_t>(text.size());
  // Close stands first in the condition so that it also runs after a short write.
  return file.Close() && written;
}

// The RaiseError line with its marks, in one open of corelog.txt.
void LogRaisedError(int code, const std::string& message) {
  const std::string stamp = DiagTimeStamp();
  std::string text;
  // The start mark goes before the line and the close mark after it, so the two enclose the
  // session's entries. They are joined to the line here to keep them next to it in the file.
  if (code == kDiagProgramStart) text += platform::Format("[%s] - ##### PROGRAM START #####\n", stamp);
  text += DiagLogLine(message);
  if (code == kDiagProgramClosed) text += platform::Format("[%s] - @@@@@ PROGRAM CLOSED @@@@@\n", stamp);
  if (!AppendToFile(DiagLogPath(kCoreLog), text)) return;
  Pause(GetDiagSettings().errorPauseMs);
}

void HandleRaiseError(const RaiseErrorReport& raised) {
  RaiseErrorReport report = raised;
  // The code is cut to 16 bits in this copy only: -5 is reported as 65531, while the caller's
  // report is left as it was.
  report.code = static_cast<uint16_t>(raised.code);
  const std::string message = FormatRaiseErrorLine(report);
  DiagTrace(message.c_str());
  // The message list gets its own newline here; the log's newline comes from DiagLogLine.
  if (report.show) CompilerMessagePushInfo((message + "\n").c_str());
  // A report the user sees keeps where it was raised in the log.
  if (report.log || report.show) LogRaisedError(report.code, message);
  if (!report.show) return;
  // The box comes after the log entry, so the line is already written while the user reads the
  // message.
  platform::ShowMessage("", FormatRaiseErrorMessage(report), platform::MessageButtons::Ok, platform::MessageIcon::None);
  DiagTrace(message.c_str());
}

void HandleLogMessage(const LogMessageReport& report) {
  if (!AppendToFile(DiagLogPath(kCoreLog), DiagLogLine(FormatLogMessageLine(report)))) return;
  Pause(GetDiagSettings().linePauseMs);
}

}  // namespace

void SetDiagSettings(const DiagSettings& settings) {
  std::lock_guard lock(SettingsMutex());
  Settings() = settings;
}

DiagSettings GetDiagSettings() {
  std::lock_guard lock(SettingsMutex());
  return Settings();
}

void InstallDiagnostics() {
  SetRaiseErrorHandler(HandleRaiseError);
  SetLogMessageHandler(HandleLogMessage);
  // Neither counter function checks its index, so callers must pass one below kDiagCounterCount.
  SetDiagCounterHandler({[](uint32_t index, int32_t value) {
                           ++g_counters[index].count;
                           g_counters[index].value = value;
                         },
                         [](uint32_t index) { return g_counters[index].value; }});
}

std::string DiagLogPath(const char* fileName) {
  // A folder from the settings wins over the configured one. If both are empty the result is an
  // empty path, which AppendToFile refuses, so no log lands in the current folder by accident.
  kQC_String path = GetDiagSettings().logFolder.c_str();
  if (path.GetStrLength() == 0) path = GetIDEConfiguration().ideOptions.folder_log;
  if (path.GetStrLength() == 0) return {};
  PathUtility::AppendPath(path, fileName);
  return path.GetSafeString();
}

std::string DiagTimeStamp() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const uint32_t seconds = GetCurrentDateTime();
  uint16_t year = 0;
  uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  SecondsToDateTime(seconds, &year, &month, &day, &hour, &minute, &second);
  // Day 0 is a Saturday: (0 + 6) % 7 gives 6, "Sat", and day 1 gives 0, "Sun".
  const uint32_t weekday = (seconds / 86400 + kDaysSaturdayToSunday) % 7;
  const char* monthName = month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
  // The day is padded with a blank, which keeps the stamp at 24 characters for one-digit days too.
  return platform::Format("%s %s %2d %02d:%02d:%02d %04d", kDays[weekday], monthName, day, hour, minute, second, year);
}

std::string DiagLogLine(std::string_view text) {
  return platform::Format("[%s] - (%d.%c '%s') %s\n", DiagTimeStamp(), kBuildNumber, kBuildLetter, kBuildDate,
                          std::string(text));
}

int ChannelLogWrite(int channel, const char* text) {
  if (channel < 0 || channel >= kDiagChannelCount) return 1;
  const std::string name = platform::Format("alog%d.txt", channel);
  if (AppendToFile(DiagLogPath(name.c_str()), DiagLogLine(text))) Pause(GetDiagSettings().linePauseMs);
  return 1;
}

int LogText(const char* text, const char* source, int line) {
  // The newline is for the trace alone; the text goes to LogMessage without it.
  DiagTrace(platform::Format("%s\n", text).c_str());
  LogMessage(text, source, line);
  return 1;
}

void DiagCountersClear() { g_counters.fill(Counter{}); }

uint32_t DiagCounterGetCount(uint32_t index) { return index < kDiagCounterCount ? g_counters[index].count : 0; }

void DiagTrace(const char* text) { TraceWrite('B', text); }
