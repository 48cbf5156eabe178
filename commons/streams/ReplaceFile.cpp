/*
 * Writes file contents under a temporary name and gives them the target's name only as the last
 * step.
 */
#include "commons/streams/ReplaceFile.h"

FileReplacement::FileReplacement(const std::string& target, platform::SaveSync sync) : save_(target, sync) {
  if (target.empty() || !save_.Begin()) return;
  file_.Open(save_.TempPath(), platform::FileAccess::ReadWrite, platform::FileCreation::OpenExisting);
}

bool FileReplacement::Commit(platform::SaveFile* before) {
  // Closing comes first because it can still fail, and then the replacement must not go ahead.
  if (!file_.IsOpen() || !file_.Close()) return false;
  return before == nullptr ? save_.Commit() : platform::CommitPair(*before, save_);
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, platform::SaveSync sync) {
  FileReplacement replacement(path, sync);
  return replacement.Ready() &&
         replacement.File().Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()) &&
         replacement.Commit();
}

bool CreateFileContents(const std::string& path, std::string_view bytes) {
  platform::SaveFile save(path);
  // The early test avoids needless writing when the name is already taken.
  return !platform::PathExists(path) && save.Begin() && platform::OverwriteFile(save.TempPath(), bytes) &&
         save.CommitNew();
}
