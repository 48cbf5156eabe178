/*
 * Works through a list of project paths on a worker thread, passing each one to another thread and
 * waiting for its answer. Run loads the list, then for each entry posts a request and blocks on
 * the reply mailbox until an answer or the timeout. The other thread polls TakeRequest and calls
 * PostReply when the project is finished. Both sides must use the one instance from
 * GetAteProjectList, and the list file has to be set before the thread starts, because Run reads
 * it once at its beginning.
 */
#include "qzstudio/diagnostics/AteProjectList.h"

#include <cstring>
#include <string_view>

#include "commons/os/OsServices.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/core/MainFrameLink.h"

namespace {

constexpr uint16_t kReplyWord1 = 20;
constexpr uint16_t kReplyWord2 = 1000;
constexpr std::size_t kMaxLine = 1024;

std::string_view Strip(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::size_t first = line.find_first_not_of(" \t");
  // A line of blanks only ends here; going on with npos as the start would make substr throw.
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool ReadText(const std::string& path, std::string& text) {
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return false;
  char buffer[4096];
  for (int64_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

AteProjectList::AteProjectList() {
  requests_ = GetOsServices().CreateMailbox(kRequestSlots, kRequestSize);
  replies_ = GetOsServices().CreateMailbox(kRequestSlots, kReplySize);
  mailboxesCreated_ = requests_ != nullptr && replies_ != nullptr ? 1 : 0;
}

AteProjectList::~AteProjectList() {
  OsServices::DeleteMailbox(requests_);
  OsServices::DeleteMailbox(replies_);
}

int AteProjectList::AddProject(const char* path) {
  kQC_String copy = path;
  return projects_.AddItem(&copy, true) == 0 ? 1 : 0;
}

int AteProjectList::LoadFromFile(const char* file) {
  // Emptied before the file is opened, so a missing file leaves no old paths behind and Run goes
  // straight to its completion message.
  projects_.RemoveAllItems();
  std::string text;
  if (!ReadText(file, text)) return 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // The line keeps its newline, so even an empty line shortens the rest and the loop moves on.
    std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    rest.remove_prefix(line.size());
    // Cut before stripping; the tail of an overlong line is dropped and doesn't become a path of
    // its own.
    line = Strip(line.substr(0, std::min(line.size(), kMaxLine)));
    if (!line.empty()) AddProject(std::string(line).c_str());
  }
  AteTracef('M', "%d projects added to the ATE list\n", projects_.GetCount());
  return 1;
}

int AteProjectList::TakeRequest(kQC_String& path) {
  char message[kRequestSize] = {};
  uint16_t length = 0;
  if (GetOsServices().PendMailbox(requests_, message, &length, sizeof message, 0) != 0) return 0;
  // A valid request has the command byte and at least one byte after it.
  if (length < 2 || message[0] != static_cast<char>(kProjectCommand)) return 0;
  message[kRequestSize - 1] = 0;
  path = message + 1;
  return 1;
}

int AteProjectList::PostReply() {
  // Both words go low byte first: 20 becomes 14 00 and 1000 (0x03E8) becomes E8 03.
  const uint8_t reply[kReplySize] = {kReplyWord1, 0, static_cast<uint8_t>(kReplyWord2 & 0xFF),
                                     static_cast<uint8_t>(kReplyWord2 >> 8)};
  return OsServices::PostMailbox(replies_, reply, sizeof reply) == 0 ? 1 : 0;
}

void AteProjectList::Run() {
  AteTracef('M', "ATE started\n");
  active_ = 1;
  LoadFromFile(listFile_.c_str());
  for (int i = 0; i < projects_.GetCount(); ++i) {
    current_ = *projects_.Get(i);
    char message[kRequestSize] = {static_cast<char>(kProjectCommand)};
    // Copies at most 511 characters into bytes 1 to 511; byte 512 keeps the zero from the
    // initialiser and ends the string.
    std::strncpy(message + 1, current_.GetSafeString(), kRequestSize - 2);
    OsServices::PostMailbox(requests_, message, sizeof message);
    AteTracef('M', "ATE: <%s> queued\n", current_.GetSafeString());
    uint8_t reply[kReplySize];
    uint16_t length = 0;
    // A failed wait is only traced, so one unanswered project doesn't stop those after it.
    if (GetOsServices().PendMailbox(replies_, reply, &length, sizeof reply, replyTimeoutMs_) != 0) {
      AteTracef('E', "ATE: TIMEOUT when processing <%s>\n", current_.GetSafeString());
    } else {
      AteTracef('M', "ATE: <%s> processing complete\n", current_.GetSafeString());
    }
  }
  AteTracef('M', "\n\nATE: Process complete\n\n");
  PostMessageToMainFrame(USERMSG_THREAD_COMPLETE, 0, kAteProcessCode);
}

AteProjectList& GetAteProjectList() {
  static AteProjectList list;
  return list;
}

void Thread_Ate(void* /*parameter*/) { GetAteProjectList().Run(); }
