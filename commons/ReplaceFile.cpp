#include "commons/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/File.h"

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::close(fd);
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  platform::File file;
  bool ok = file.Open(temp, platform::FileAccess::Write, platform::FileCreation::CreateAlways) &&
            ::fchmod(file.Descriptor(), mode) == 0 &&
            file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()) &&
            ::fsync(file.Descriptor()) == 0;
  ok = file.Close() && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) platform::RemoveFile(temp);
  return ok;
}
