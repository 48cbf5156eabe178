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
  bool Open();
  // False when the clipboard was not open.
  bool Close();
  bool Empty();
  bool SetText(std::string_view text);
  // The text on the clipboard, none when it holds no text (or is not open).
  std::optional<std::string> GetText();

 protected:
  // The medium itself, called only while the clipboard is open.
  virtual void EmptyText() = 0;
  virtual void StoreText(std::string_view text) = 0;
  virtual std::optional<std::string> LoadText() = 0;

 private:
  bool IsOpen();

  std::mutex mutex_;
  bool open_ = false;
};

// A clipboard that lives in this process.
class MemoryClipboard : public Clipboard {
 protected:
  void EmptyText() override;
  void StoreText(std::string_view text) override;
  std::optional<std::string> LoadText() override;

 private:
  std::mutex mutex_;
  std::optional<std::string> text_;
};

// The clipboard in use: the installed one, else a process-wide memory clipboard.
Clipboard& SystemClipboard();
// Installs `clipboard` (not owned; null restores the default). Returns the previous one.
Clipboard* SetSystemClipboard(Clipboard* clipboard);

}  // namespace platform
