// The system clipboard, text only.
//
// The clipboard is held by one user at a time between Open and Close; emptying it
// and setting or taking its text need it open. The default clipboard keeps the text
// in memory (tests and headless tools); the IDE installs the toolkit's clipboard.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // False while the clipboard is open already.
  virtual bool Open() = 0;
  // False when the clipboard was not open.
  virtual bool Close() = 0;
  virtual bool Empty() = 0;
  virtual bool SetText(std::string_view text) = 0;
  // The text on the clipboard, none when it holds no text (or is not open).
  virtual std::optional<std::string> GetText() = 0;
};

// A clipboard that lives in this process.
class MemoryClipboard : public Clipboard {
 public:
  bool Open() override;
  bool Close() override;
  bool Empty() override;
  bool SetText(std::string_view text) override;
  std::optional<std::string> GetText() override;

 private:
  std::mutex mutex_;
  bool open_ = false;
  std::optional<std::string> text_;
};

// The clipboard in use: the installed one, else a process-wide memory clipboard.
Clipboard& SystemClipboard();
// Installs `clipboard` (not owned; null restores the default). Returns the previous one.
Clipboard* SetSystemClipboard(Clipboard* clipboard);

}  // namespace platform
