/*
 * Starts a program with posix_spawn, collects its output through a pipe and reaps it with waitpid.
 * A caller that wants output makes the pipe first, starts the child, then either reads by itself
 * or waits with a time limit and kills the child when that passes. A child given up while still
 * running is left to a detached thread that reaps it. The pipe's descriptors, the process id and
 * the reaped flag are shared by the methods without a lock; -1 marks an absent descriptor or
 * child.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kChunk = 4096;
// Longest single wait for output or the child's end while draining.
constexpr milliseconds kPollSlice{20};

bool IsUsableFolder(const std::string& folder) {
  struct stat info {};
  // Execute permission on a folder is the right to enter it, which the child needs to change to
  // it.
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(folder.c_str(), X_OK) == 0;
}

// The pointers refer into `texts`, which must stay alive and unchanged until the spawn call
// returns. The closing null marks the end of the list, so two texts give three pointers.
std::vector<char*> PointerArray(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// File actions and attributes of one spawn, released with it.
class SpawnSetup {
 public:
  SpawnSetup() {
    actionsReady_ = posix_spawn_file_actions_init(&actions_) == 0;
    attrReady_ = posix_spawnattr_init(&attr_) == 0;
  }
  ~SpawnSetup() {
    if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
    if (attrReady_) posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or the first error number, skipping the steps after a failure. The copies that dup2
  // makes at 1 and 2 stay open in the new program, although the pipe's own ends are close-on-exec.
  int Prepare(const SpawnOptions& options, int writeEnd) {
    if (!actionsReady_ || !attrReady_) return ENOMEM;
    int error = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (error == 0 && options.captureOutput) error = posix_spawn_file_actions_adddup2(&actions_, writeEnd, 1);
    if (error == 0 && options.captureOutput) error = posix_spawn_file_actions_adddup2(&actions_, writeEnd, 2);
    if (error == 0 && !options.workingFolder.empty()) {
      error = posix_spawn_file_actions_addchdir_np(&actions_, options.workingFolder.c_str());
    }
    return error != 0 ? error : PrepareAttributes();
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

 private:
  // Own process group, no blocked signals, SIGPIPE back to its default.
  int PrepareAttributes() {
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    int error = posix_spawnattr_setpgroup(&attr_, 0);
    if (error == 0) error = posix_spawnattr_setsigmask(&attr_, &none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&attr_, &defaults);
    if (error == 0) {
      // The values set above count only with their flags. Group 0 gives the child a group numbered
      // by its own process id, which Kill relies on.
      error = posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    return error;
  }

  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attr_{};
  bool actionsReady_ = false;
  bool attrReady_ = false;
};

}  // namespace

ChildProcess::~ChildProcess() { Release(); }

int ChildProcess::OpenPipe() {
  ClosePipe();
  int ends[2];
  // Close-on-exec keeps stray copies of the write end out of started programs; one left open there
  // would hold back the end of the output.
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  return 0;
}

int ChildProcess::Start(const SpawnOptions& options) {
  if (options.argv.empty() || options.argv[0].empty()) return ENOENT;
  if (options.captureOutput && writeEnd_ < 0) return EBADF;
  if (!options.workingFolder.empty() && !IsUsableFolder(options.workingFolder)) return kUnusableFolder;
  // Comes after the checks, so a call they reject leaves the earlier child and its exit code in
  // place.
  AbandonChild();
  SpawnSetup setup;
  int error = setup.Prepare(options, writeEnd_);
  if (error != 0) return error;
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> environment = options.environment;
  std::vector<char*> argvPointers = PointerArray(argv);
  std::vector<char*> environmentPointers = PointerArray(environment);
  char* const* envp = options.useEnvironment ? environmentPointers.data() : environ;
  const bool search = argv[0].find('/') == std::string::npos;
  pid_t pid = -1;
  error = search ? posix_spawnp(&pid, argv[0].c_str(), setup.actions(), setup.attr(), argvPointers.data(), envp)
                 : posix_spawn(&pid, argv[0].c_str(), setup.actions(), setup.attr(), argvPointers.data(), envp);
  if (writeEnd_ >= 0) {
    close(writeEnd_);  // the child holds its own copy: the pipe ends when the child's copies close
    writeEnd_ = -1;
  }
  if (error != 0) return error;
  pid_ = pid;
  reaped_ = false;
  exitCode_ = 0;
  return 0;
}

// WNOHANG only asks, 0 waits for the end. A reaped child is answered from the flag, since its
// process id may no longer be waited for.
bool ChildProcess::TryReap(int options) {
  if (reaped_ || pid_ < 0) return reaped_;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, options);
  } while (done < 0 && errno == EINTR);
  if (done != pid_) return false;
  reaped_ = true;
  // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

// Takes only what is ready, as a process the child started may still hold the write end open. Read
// closes the pipe at the end of the output, which ends the loop through `readEnd_`.
void ChildProcess::DrainAvailable(const OutputSink& sink) {
  char chunk[kChunk];
  while (readEnd_ >= 0) {
    pollfd entry{readEnd_, POLLIN, 0};
    if (poll(&entry, 1, 0) <= 0) return;
    const long got = Read(chunk, sizeof chunk);
    if (got > 0) sink(chunk, static_cast<std::size_t>(got));
  }
}

ChildProcess::WaitResult ChildProcess::WaitDraining(milliseconds timeout, const OutputSink& sink) {
  const Clock::time_point deadline = Clock::now() + timeout;
  char chunk[kChunk];
  // Asked before the clock is looked at, so a child that has already ended counts as exited even
  // with a time-out of 0.
  while (!TryReap(WNOHANG)) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      DrainAvailable(sink);
      return WaitResult::TimedOut;
    }
    // With 50 ms left this waits 20, with 7 left only 7; a silent child's end is thus noticed
    // within about one slice.
    const auto slice = std::min(left, kPollSlice);
    if (readEnd_ < 0) {
      std::this_thread::sleep_for(slice);
      continue;
    }
    pollfd entry{readEnd_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(slice.count())) <= 0) continue;
    const long got = Read(chunk, sizeof chunk);
    if (got > 0) sink(chunk, static_cast<std::size_t>(got));
  }
  DrainAvailable(sink);
  return WaitResult::Exited;
}

void ChildProcess::Kill(const OutputSink& sink) {
  if (pid_ < 0 || reaped_) return;
  // The negative id addresses the whole group, the second call the child itself.
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  TryReap(0);
  DrainAvailable(sink);
}

long ChildProcess::Read(char* buffer, std::size_t size) {
  if (readEnd_ < 0) return -1;
  ssize_t got;
  do {
    got = read(readEnd_, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) ClosePipe();
  return static_cast<long>(got);
}

void ChildProcess::ClosePipe() {
  if (readEnd_ >= 0) close(readEnd_);
  if (writeEnd_ >= 0) close(writeEnd_);
  readEnd_ = writeEnd_ = -1;
}

void ChildProcess::Release() {
  ClosePipe();
  AbandonChild();
}

void ChildProcess::AbandonChild() {
  if (pid_ >= 0 && !TryReap(WNOHANG)) {
    const pid_t pid = pid_;
    // The thread gets a copy of the id because this object may be gone before the child ends.
    std::thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  pid_ = -1;
  reaped_ = false;
  exitCode_ = 0;
}

}  // namespace platform
