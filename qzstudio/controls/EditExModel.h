// The screening of the IDE's filtered edit: which typed characters reach the text,
// the checks of the text as an IEC 61131-3 identifier or direct address while the
// user types, the colour pair that shows the last check's result, and which
// notifications the owner gets.
//
// A key press is screened in a fixed order: the character notification (also for
// characters that are refused later), Enter with its own check, the identifier
// check, read-only, the direct-address check, and last the allowed set. Every
// refusal beeps. The checks never look at the caret: the candidate text is the
// current text with the typed character appended (backspace drops the last one).
// Both checks use the compilers' own scanners (Typ1131).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

namespace ide {

// What a screened key press does.
struct EditScreening {
  bool postInputChanged = false;  // tell the owner a character was typed
  bool postEnter = false;         // tell the owner Enter was pressed
  bool beep = false;
  bool pass = true;  // the key goes on to the edit
};

struct EditColors {
  platform::Color text;
  platform::Color background;
  bool operator==(const EditColors&) const = default;
};

class EditExModel {
 public:
  static constexpr std::string_view kIdentifierChars =
      "_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr std::string_view kDirectAddressChars = "%IiQqMmXxWw0123456789.";
  // The identifier scanner's maximum (an identifier has fewer characters).
  static constexpr int kIdentifierMaximum = 64;
  static constexpr char kBackspace = 8;
  static constexpr char kSelectAll = 1;  // Ctrl+A
  static constexpr char kCopy = 3;       // Ctrl+C
  static constexpr EditColors kValidColors{0x000000, 0xFFFFFF};
  static constexpr EditColors kErrorColors{0x0000FF, 0x000000};

  EditExModel() { SetIdentifierMode(false); }

  // Sets the allowed characters and switches the filter on.
  void SetAllowedChars(std::string_view chars) {
    allowed_ = chars;
    filter_ = true;
  }
  // Off: every typed character passes the allowed set.
  void SetCharacterFilter(bool on) { filter_ = on; }
  const std::string& GetAllowedChars() const { return allowed_; }
  // Both install their set of characters, on or off.
  void SetIdentifierMode(bool on);
  void SetDirectAddressMode(bool on);
  void SetTolerateInvalidStart(bool on) { tolerateInvalidStart_ = on; }
  void SetNotifyEnter(bool on) { notifyEnter_ = on; }
  void SetNotifyChar(bool on) { notifyChar_ = on; }
  void SetNotifyKillFocus(bool on) { notifyKillFocus_ = on; }
  bool NotifiesKillFocus() const { return notifyKillFocus_; }
  // 1 refuses all input; any other non-zero value refuses typing and the right button.
  void SetReadOnly(int32_t flag) { readOnly_ = flag; }
  int32_t GetReadOnly() const { return readOnly_; }

  // The valid pair; the error pair (red on black) is fixed.
  void SetTextColor(platform::Color color) { valid_.text = color; }
  void SetBackgroundColor(platform::Color color) { valid_.background = color; }
  void SetColors(platform::Color text, platform::Color background) { valid_ = {text, background}; }
  void ResetColors() { valid_ = kValidColors; }
  // The pair of the last check's result.
  EditColors CurrentColors() const { return isValid_ ? valid_ : kErrorColors; }
  bool IsValid() const { return isValid_; }

  void MarkModified() { modified_ = true; }
  bool IsModified() const { return modified_; }

  // A key press that types `character` (0 for none, kBackspace for backspace) or is
  // Enter, with the edit's text before it. Select-all (Ctrl+A) and copy (Ctrl+C)
  // change no text and pass unscreened.
  EditScreening ScreenKey(char character, bool enter, std::string_view text);
  // Mouse input: refused entirely while read-only is 1, the right button (and so the
  // context menu) while it is any non-zero value.
  bool RefusesMouse(bool rightButton) const { return readOnly_ == 1 || (rightButton && readOnly_ != 0); }

  // The whole text is an identifier for the scanner.
  static bool IsValidIdentifier(std::string_view text);

 private:
  struct Candidate {
    std::string text;
    bool refused = false;  // the character is outside the allowed set
  };
  Candidate MakeCandidate(char character, std::string_view text) const;
  EditScreening ScreenCharacter(char character, std::string_view text);
  // Both checks set the valid flag and answer whether the key passes.
  bool CheckIdentifier(const Candidate& candidate, bool forEnter);
  bool CheckDirectAddress(const Candidate& candidate);

  int32_t readOnly_ = 0;
  bool modified_ = false;
  bool directAddressMode_ = false;
  bool isValid_ = true;
  bool notifyEnter_ = false;
  bool notifyChar_ = false;
  bool notifyKillFocus_ = false;
  bool identifierMode_ = false;
  bool tolerateInvalidStart_ = true;
  bool filter_ = true;
  std::string allowed_;
  EditColors valid_ = kValidColors;
};

}  // namespace ide
