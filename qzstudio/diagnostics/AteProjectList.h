// The automatic test runner: a worker thread reads a list of project paths from a
// text file and hands them one by one to the main frame through a mailbox, waiting
// for the main frame's answer on a second mailbox after each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "platform/Format.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/core/UserMessages.h"

class OsMailbox;

// The automatic test's trace: lines of a kind ('M' progress, 'E' errors) on the
// Output pane's build tab, from any thread.
template <class... A>
void AteTracef(char kind, std::string_view format, const A&... args) {
  OutputWrite(kind, platform::Format(format, args...).c_str());
}

// The process code of the test runner's thread-complete message.
inline constexpr uint32_t kAteProcessCode = 14;

class AteProjectList {
 public:
  static constexpr uint16_t kRequestSlots = 10;
  static constexpr uint16_t kRequestSize = 513;
  static constexpr uint16_t kReplySize = 4;
  static constexpr uint8_t kProjectCommand = 10;  // the request's first byte
  static constexpr int kReplyTimeoutMs = 60000;

  AteProjectList();
  ~AteProjectList();
  AteProjectList(const AteProjectList&) = delete;
  AteProjectList& operator=(const AteProjectList&) = delete;

  // Appends a copy of the path; 1, or 0 when the list cannot grow.
  int AddProject(const char* path);
  // Empties the list and reads one path per line, blanks and tabs stripped at both
  // ends, empty lines skipped; 1, or 0 when the file cannot be opened.
  int LoadFromFile(const char* file);
  int GetCount() const { return projects_.GetCount(); }
  const kQC_String* GetProject(int index) const { return projects_.Get(index); }

  // The list file the runner reads and the wait for each answer (settings).
  void SetListFile(const std::string& file) { listFile_ = file; }
  void SetReplyTimeout(int ms) { replyTimeoutMs_ = ms; }

  void SetBusy(int busy) { busy_ = busy; }
  int IsBusy() const { return busy_; }
  void SetDone(int active) { active_ = active; }
  int IsActive() const { return active_; }
  const kQC_String& GetCurrentProject() const { return current_; }
  // While set the diagram compiler writes time stamps into the files it generates;
  // off at start, so that builds stay comparable.
  void SetTimeStamps(int on) { timeStamps_ = on; }
  int GetTimeStamps() const { return timeStamps_; }

  OsMailbox* RequestMailbox() const { return requests_; }
  OsMailbox* ReplyMailbox() const { return replies_; }

  // The main frame's side: takes a queued request without waiting; 1 and the
  // project path when one names a project, else 0.
  int TakeRequest(kQC_String& path);
  // The main frame's answer after a project's compile; 1 when posted.
  int PostReply();

  // The runner's body: every project in turn, then the thread-complete message.
  void Run();

 private:
  kQT_ClassPtrList<kQC_String> projects_;
  OsMailbox* requests_ = nullptr;
  OsMailbox* replies_ = nullptr;
  int busy_ = 0;
  kQC_String current_;
  int active_ = 0;
  int timeStamps_ = 0;
  int mailboxesCreated_ = 0;
  std::string listFile_;
  int replyTimeoutMs_ = kReplyTimeoutMs;
};

AteProjectList& GetAteProjectList();

// The thread procedure of the runner (argument unused).
void Thread_Ate(void* parameter);
