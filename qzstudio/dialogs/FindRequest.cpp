/*
 * Reports find history failures and converts between the dialog's input, option bits and the
 * request. MakeFindRequest expects bits as FindOptions combines them.
 */
#include "qzstudio/dialogs/FindRequest.h"

#include <string>

#include "commons/streams/RaiseError.h"
#include "commons/text/TrimText.h"

namespace {

constexpr const char* kSource = "dialogs/dfind";

// Any nonzero result becomes 1. The line comes from the caller, so a report tells a failed load
// from a failed save.
int Reported(int done, int line) {
  if (done == 0) RaiseError(kFindHistoryError, 1, 1, kSource, line, nullptr);
  return done != 0 ? 1 : 0;
}

}  // namespace

int LoadFindHistory(FindHistory& history) { return Reported(history.Load(), __LINE__); }

int SaveFindHistory(FindHistory& history) { return Reported(history.Save(), __LINE__); }

void AddSearchText(FindHistory& history, const char* typed) {
  // A null text counts as empty and is therefore not stored.
  const std::string trimmed(TrimText(typed != nullptr ? typed : "", " \t"));
  if (!trimmed.empty()) history.AddEntry(trimmed.c_str());
}

int32_t FindOptions(bool caseSensitive, bool wholeWord) {
  return (caseSensitive ? FindHistory::kCaseSensitive : 0) | (wholeWord ? FindHistory::kWholeWord : 0);
}

FindRequest MakeFindRequest(const char* typed, int32_t options) {
  FindRequest request;
  request.text = typed != nullptr ? typed : "";
  // Testing each bit by itself ignores other bits and yields exactly 1 or 0.
  request.caseSensitive = (options & FindHistory::kCaseSensitive) != 0 ? 1 : 0;
  request.wholeWord = (options & FindHistory::kWholeWord) != 0 ? 1 : 0;
  return request;
}
