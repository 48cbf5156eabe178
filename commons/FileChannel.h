// An open file as a byte channel: the handle that the streams share with their
// copies and lend to the string and block forms.
#pragma once

#include <cstdint>
#include <string>

#include "commons/ByteChannel.h"
#include "platform/File.h"

class FileChannel : public ByteChannel {
 public:
  bool Open(const std::string& path, platform::FileAccess access, platform::FileCreation creation) {
    return file_.Open(path, access, creation);
  }
  bool Close() { return file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  platform::File& File() { return file_; }

  // Fewer bytes than asked after a failure, or at the end of the file when reading.
  std::size_t WriteBytes(const void* data, std::size_t count) override;
  std::size_t ReadBytes(void* data, std::size_t count) override;

 private:
  platform::File file_;
};
