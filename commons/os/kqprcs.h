// kQC_Process: runs one external program as a child process, optionally with its
// standard output and standard error captured in a pipe, optionally waits for it
// and fetches its exit code, and hands the captured output to ProcessOutput.
//
// The program runs from an argument vector, never through a shell: the argument
// text is split at blanks and tabs; a double-quoted part keeps its blanks (the
// quotes are removed, "" is an empty argument) and \" gives a double quote; any
// other backslash is an ordinary character. Standard input is /dev/null.
//
// A waited run drains the output while it waits, so a chatty program never blocks
// on a full pipe; a program still running at the time-out is killed with whatever
// it started, and the run fails after its output was handed on.
//
// Calling order: Reset, CreatePipes, Run (ProcessOutput runs inside a waited Run
// and reads the output with ReadLine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commons/text/kQC_String.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"

// Run flags.
inline constexpr uint16_t kProcessWait = 0x0001;      // wait for the child
inline constexpr uint16_t kProcessRedirect = 0x0002;  // hidden, output into the pipe

// Error codes a run reports through its last-error result.
inline constexpr int32_t kProcessErrorFileNotFound = 2;
inline constexpr int32_t kProcessErrorPathNotFound = 3;
inline constexpr int32_t kProcessErrorAccessDenied = 5;
inline constexpr int32_t kProcessErrorNoMemory = 8;
inline constexpr int32_t kProcessErrorGeneral = 31;
inline constexpr int32_t kProcessErrorBadFormat = 193;
inline constexpr int32_t kProcessErrorBadFolder = 267;

// CreatePipes failure points.
inline constexpr int kPipeFailureLogFile = 1;
inline constexpr int kPipeFailurePipe = 2;

struct ProcessRunRequest {
  uint16_t flags = 0;                        // kProcessWait, kProcessRedirect
  kQC_String program;                        // full path of the executable
  kQC_String arguments;                      // split into arguments (see above); may be empty
  kQC_String workingFolder;                  // empty: the caller's current folder
  const char* const* environment = nullptr;  // name=value texts; null: the caller's environment
  int environmentCount = 0;
  int32_t* lastError = nullptr;  // receives the error code of a failed start (0 when started)
  uint32_t* exitCode = nullptr;  // receives the exit code of a waited run
  int outputArgument = 0;        // passed to ProcessOutput
};

class kQC_Process {
 public:
  static constexpr unsigned kDefaultWaitMs = 20000;
  static constexpr int kBufferSize = 4096;

  kQC_Process() = default;
  virtual ~kQC_Process();
  kQC_Process(const kQC_Process&) = delete;
  kQC_Process& operator=(const kQC_Process&) = delete;

  // Called after a waited run with the request's output argument; the base does nothing. 1.
  virtual int ProcessOutput(int arg);

  // CloseAll; 1.
  int Reset();

  // Closes the log file and the pipe, forgets the captured output and the child (a
  // child still running is reaped when it ends); 1.
  int CloseAll();

  // Creates the log file when `logFile` is named, then the pipe; 1, or 0 with the
  // failure point (and the system's error number) set.
  int CreatePipes(int* failurePoint, int* lastError, const char* logFile);

  // Starts the child and, with kProcessWait, waits for it. 1 when it started (and,
  // after a waited run with an exit-code result, ended in time with its exit code
  // stored); 0 when it could not start or ran past the wait limit.
  int Run(ProcessRunRequest request);

  // The next piece of captured output in `out` (at most `outSize` - 1 characters, up
  // to and including a line feed), or null when the output is finished. The end of
  // the output first gives one empty piece; callers loop until null and skip empty
  // pieces. A line that spans two fills of the 4096-byte buffer comes as two pieces.
  char* ReadLine(char* out, int outSize);

  // The limit of a waited run; 20000 ms unless changed.
  void SetWaitTimeout(unsigned ms) { waitMs_ = ms; }

  // "program arguments", or the program alone when there are no arguments.
  static std::string CommandLine(const char* program, const char* arguments);
  static std::vector<std::string> SplitArguments(const char* arguments);

  // The build's text for a run that failed with `lastError`.
  static std::string DescribeRunError(int32_t lastError);
  // The build's text for a CreatePipes failure of `tool`.
  static std::string DescribePipeFailure(const char* tool, int failurePoint, int lastError);

 private:
  int32_t Start(const ProcessRunRequest& request);
  bool WaitAndCollect();
  void Capture(const char* data, std::size_t size);
  bool FillBuffer();

  platform::ChildProcess child_;
  platform::File log_;
  uint16_t flags_ = 0;
  unsigned waitMs_ = kDefaultWaitMs;
  bool outputOpen_ = false;  // the pipe was made and its end not yet read
  std::string captured_;     // output drained while waiting, not yet read
  std::size_t capturedRead_ = 0;
  char buffer_[kBufferSize] = {};
  uint16_t valid_ = 0;
  int16_t readPosition_ = -1;  // -1: the buffer is empty
};
