// The toolkit's clipboard behind platform::Clipboard. Texts are the system's 8-bit
// code page (Windows-1252) on our side and Unicode on the toolkit's; every call
// reaches the clipboard on the UI thread.
#pragma once

#include <mutex>

#include "platform/Clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 public:
  bool Open() override;
  bool Close() override;
  bool Empty() override;
  bool SetText(std::string_view text) override;
  std::optional<std::string> GetText() override;

 private:
  bool IsOpen();

  std::mutex mutex_;
  bool open_ = false;
};

}  // namespace platform
