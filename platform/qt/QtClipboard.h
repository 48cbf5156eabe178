// The toolkit's clipboard behind platform::Clipboard. Texts are the system's 8-bit
// code page (Windows-1252) on our side and Unicode on the toolkit's; every call
// reaches the clipboard on the UI thread.
#pragma once

#include "platform/Clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 protected:
  void EmptyText() override;
  void StoreText(std::string_view text) override;
  std::optional<std::string> LoadText() override;
};

}  // namespace platform
