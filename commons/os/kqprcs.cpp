/*
 * Runs a child program and hands its output out line by line. CreatePipes must come before Run for
 * output to be captured, and CloseAll returns the object to its idle state. A Run that waits
 * gathers the output in captured_; without waiting it stays in the pipe. ReadLine serves both
 * cases through one buffer, which FillBuffer loads from captured_ first and then from the pipe.
 */
#include "commons/os/kqprcs.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/Format.h"

namespace {

struct ErrorCode {
  int error;
  int32_t code;
};

// The system's error numbers as the codes the build reports.
constexpr ErrorCode kErrorCodes[] = {
    {platform::ChildProcess::kUnusableFolder, kProcessErrorBadFolder},
    {ENOENT, kProcessErrorFileNotFound},
    {ENOTDIR, kProcessErrorPathNotFound},
    {EACCES, kProcessErrorAccessDenied},
    {EPERM, kProcessErrorAccessDenied},
    {ENOMEM, kProcessErrorNoMemory},
    {ENOEXEC, kProcessErrorBadFormat},
};

// Several system errors can share one code, as EACCES and EPERM do; a number not in the table
// becomes the general error.
int32_t CodeOf(int error) {
  for (const ErrorCode& e : kErrorCodes) {
    if (e.error == error) return e.code;
  }
  return kProcessErrorGeneral;
}

// Appends the argument text from `p` on to `args`, following the quoting rules of the header.
void SplitInto(const char* p, std::vector<std::string>& args) {
  std::string current;
  // Tells an empty argument from none at all: a pair of quotes with nothing between them yields an
  // empty argument, while a run of blanks yields nothing.
  bool inArgument = false;
  bool quoted = false;
  for (; *p != '\0'; ++p) {
    const char c = *p;
    // Only a backslash directly before a quote is special; elsewhere it is kept, so C:\dir passes
    // unchanged. Reading p[1] stays in bounds because the terminator follows at the latest.
    if (c == '\\' && p[1] == '"') {
      current += '"';
      inArgument = true;
      ++p;
    } else if (c == '"') {
      // Quotes only switch the mode and are dropped: a "b c" d gives the three arguments a, b c
      // and d. An unclosed quote lets the last argument run to the end of the text.
      quoted = !quoted;
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) args.push_back(current);
}

}  // namespace

kQC_Process::~kQC_Process() { CloseAll(); }

int kQC_Process::ProcessOutput(int /*arg*/) { return 1; }

int kQC_Process::Reset() {
  CloseAll();
  return 1;
}

int kQC_Process::CloseAll() {
  log_.Close();
  child_.Release();
  flags_ = 0;
  outputOpen_ = false;
  captured_.clear();
  capturedRead_ = 0;
  valid_ = 0;
  // -1 marks the buffer as empty, which makes the next ReadLine refill it.
  readPosition_ = -1;
  return 1;
}

int kQC_Process::CreatePipes(int* failurePoint, int* lastError, const char* logFile) {
  *failurePoint = 0;
  *lastError = 0;
  if (logFile != nullptr && logFile[0] != '\0' &&
      !log_.Open(logFile, platform::FileAccess::Write, platform::FileCreation::CreateAlways)) {
    *failurePoint = kPipeFailureLogFile;
    *lastError = log_.Error();
    return 0;
  }
  const int error = child_.OpenPipe();
  if (error != 0) {
    *failurePoint = kPipeFailurePipe;
    *lastError = error;
    return 0;
  }
  // ReadLine returns null until this is set.
  outputOpen_ = true;
  return 1;
}

// Joins the two parts as plain text without adding quotes. Start does not use it but passes
// separate arguments.
std::string kQC_Process::CommandLine(const char* program, const char* arguments) {
  std::string line = program != nullptr ? program : "";
  if (arguments != nullptr && arguments[0] != '\0') line.append(" ").append(arguments);
  return line;
}

std::vector<std::string> kQC_Process::SplitArguments(const char* arguments) {
  std::vector<std::string> args;
  if (arguments != nullptr) SplitInto(arguments, args);
  return args;
}

std::string kQC_Process::DescribeRunError(int32_t lastError) {
  if (lastError == kProcessErrorBadFolder) {
    return platform::Format("The specified working directory isn't valid (Code=%d)", lastError);
  }
  return platform::Format("Can't execute user tools. The system has reported the following error (code=%d)", lastError);
}

std::string kQC_Process::DescribePipeFailure(const char* tool, int failurePoint, int lastError) {
  return platform::Format("CreatePipes %s Failure Point %d Last Error %d", tool, failurePoint, lastError);
}

void kQC_Process::Capture(const char* data, std::size_t size) {
  captured_.append(data, size);
  if (log_.IsOpen()) log_.Write(data, size);
}

int32_t kQC_Process::Start(const ProcessRunRequest& request) {
  platform::SpawnOptions options;
  // The program is added whole, not split, so a path with blanks remains one argument.
  options.argv.push_back(request.program.GetSafeString());
  SplitInto(request.arguments.GetSafeString(), options.argv);
  options.workingFolder = request.workingFolder.GetSafeString();
  // A null environment leaves this off, whereas a given one with a count of 0 turns it on with an
  // empty list.
  options.useEnvironment = request.environment != nullptr;
  for (int i = 0; options.useEnvironment && i < request.environmentCount; ++i) {
    if (request.environment[i] != nullptr) options.environment.emplace_back(request.environment[i]);
  }
  options.captureOutput = (request.flags & kProcessRedirect) != 0 && child_.HasPipe();
  const int error = child_.Start(options);
  return error == 0 ? 0 : CodeOf(error);
}

// Waits for the child while collecting its output; false when it ran past the limit
// (it is then killed and reaped).
bool kQC_Process::WaitAndCollect() {
  auto sink = [this](const char* data, std::size_t size) { Capture(data, size); };
  const auto result = child_.WaitDraining(std::chrono::milliseconds(waitMs_), sink);
  if (result == platform::ChildProcess::WaitResult::Exited) return true;
  // The same sink is passed on, so output delivered during the kill also reaches captured_ and the
  // log.
  child_.Kill(sink);
  return false;
}

int kQC_Process::Run(ProcessRunRequest request) {
  flags_ = request.flags;
  if (request.exitCode != nullptr) *request.exitCode = 0;
  const int32_t error = Start(request);
  if (request.lastError != nullptr) *request.lastError = error;
  if (error != 0) return 0;
  // Without the wait flag success only means that the child was started; its exit code stays
  // reported as 0.
  if ((flags_ & kProcessWait) == 0) return 1;
  const bool ended = WaitAndCollect();
  // Read before Release gives the child up.
  const int exitCode = child_.GetExitCode();
  // Everything the child wrote is collected: something it left running that still
  // holds the pipe cannot keep the reader waiting.
  child_.Release();
  ProcessOutput(request.outputArgument);
  // A time-out returns 0 with `lastError` 0, which tells it from a failed start. What was
  // collected until then can still be read with ReadLine.
  if (!ended) return 0;
  if (request.exitCode != nullptr) *request.exitCode = static_cast<uint32_t>(exitCode);
  return 1;
}

// Refills the empty buffer: first from the output collected while waiting, then from
// the pipe. False at the end of the output.
bool kQC_Process::FillBuffer() {
  std::size_t got = 0;
  if (capturedRead_ < captured_.size()) {
    // The amount is stored in the 16-bit valid_, so kBufferSize must not exceed 65535.
    got = std::min<std::size_t>(kBufferSize, captured_.size() - capturedRead_);
    std::memcpy(buffer_, captured_.data() + capturedRead_, got);
    capturedRead_ += got;
  } else {
    const long read = child_.HasPipe() ? child_.Read(buffer_, kBufferSize) : 0;
    // A read error ends the output just as its regular end does.
    if (read <= 0) return false;
    got = static_cast<std::size_t>(read);
    // Only bytes straight from the pipe are logged here; Capture has already logged the collected
    // ones.
    if (log_.IsOpen()) log_.Write(buffer_, got);
  }
  valid_ = static_cast<uint16_t>(got);
  readPosition_ = 0;
  return true;
}

char* kQC_Process::ReadLine(char* out, int outSize) {
  if (out == nullptr || outSize < 1) return nullptr;
  out[0] = '\0';
  if (!outputOpen_) return nullptr;
  if (readPosition_ < 0 && !FillBuffer()) {
    // The end is reported in two steps: this call returns an empty text, and later calls return
    // null.
    outputOpen_ = false;
    return out;
  }
  int n = 0;
  // Stops at the buffer's end too, so a line may arrive in pieces and callers must look for the
  // line feed, which is kept. With `outSize` 4, hello and its line feed come as hel, then lo with
  // the line feed.
  while (n < outSize - 1 && readPosition_ < valid_) {
    const char c = buffer_[readPosition_++];
    out[n++] = c;
    if (c == '\n' || c == '\0') break;
  }
  out[n] = '\0';
  if (readPosition_ >= valid_) readPosition_ = -1;
  return out;
}
