#include "commons/ReplaceFile.h"

#include "platform/File.h"
#include "platform/SaveFile.h"

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  platform::SaveFile save(path);
  if (!save.Begin()) return false;
  platform::File file;
  bool ok = file.Open(save.TempPath(), platform::FileAccess::Write, platform::FileCreation::CreateAlways) &&
            file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
  ok = file.Close() && ok;
  return ok && save.Commit();
}
