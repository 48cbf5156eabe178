// A child program started from an argument vector (never through a shell), with
// its standard output and standard error optionally in one pipe and its standard
// input on /dev/null. The child leads a process group of its own, so that killing
// it on a time-out also ends whatever it started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SpawnOptions {
  std::vector<std::string> argv;         // argv[0] names the program (searched on PATH without a '/')
  std::string workingFolder;             // empty: the caller's current folder
  bool useEnvironment = false;           // false: the caller's environment
  std::vector<std::string> environment;  // name=value texts when useEnvironment is set
  bool captureOutput = false;            // standard output and error into the pipe (OpenPipe first)
};

class ChildProcess {
 public:
  enum class WaitResult { Exited, TimedOut };
  using OutputSink = std::function<void(const char* data, std::size_t size)>;

  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Makes the output pipe; 0, or the system's error number.
  int OpenPipe();
  bool HasPipe() const { return readEnd_ >= 0; }

  // Start's answer when the working folder is not a folder that can be entered.
  static constexpr int kUnusableFolder = -1;

  // Starts the child; 0, kUnusableFolder, or the system's error number (ENOENT when
  // the program does not exist).
  int Start(const SpawnOptions& options);

  // Waits at most `timeout` for the child to end, handing every piece of output to
  // `sink` meanwhile so the child never blocks on a full pipe; after its end the
  // output still in the pipe is handed on too. A child still running at the
  // time-out is left running (see Kill).
  WaitResult WaitDraining(std::chrono::milliseconds timeout, const OutputSink& sink);

  // Kills the child's process group, reaps the child and hands the output left in
  // the pipe to `sink`.
  void Kill(const OutputSink& sink);

  // The exit code of a child that ended (128 + signal number when a signal ended it).
  int GetExitCode() const { return exitCode_; }
  bool HasEnded() const { return reaped_; }
  // The child's process id; -1 before a start.
  int Id() const { return pid_; }

  // Reads up to `size` bytes of output, waiting for them: the count read, 0 at the
  // end of the output (the pipe is then closed), -1 on a failure (the pipe is closed).
  long Read(char* buffer, std::size_t size);

  // Closes the pipe; a child still running is reaped in the background when it ends.
  void Release();

 private:
  void ClosePipe();
  void AbandonChild();
  bool TryReap(int options);
  void DrainAvailable(const OutputSink& sink);

  int readEnd_ = -1;
  int writeEnd_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int exitCode_ = 0;
};

}  // namespace platform
