// The frame's handlers by command id: what a command runs and, where it has one, the
// rule that enables it; the rules that check the items of commands no pane, toolbar or
// look owns; the handlers of the messages the panes send the frame (a tree node or a
// point in their parameters); and the commands whose shortcuts live on the window
// because no menu holds them. The tools of the frame register their own here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class CommandRegistry {
 public:
  using Action = std::function<void()>;
  using Rule = std::function<bool()>;
  using MessageHandler = std::function<intptr_t(uintptr_t wParam, intptr_t lParam)>;

  // The command's handler and its rule (none: enabled whenever it has a handler),
  // in place of any it had.
  void Add(uint16_t id, Action run, Rule enabled = {});
  // A rule of its own for a command that has a handler, or is given one later.
  void SetRule(uint16_t id, Rule enabled);
  void AddCheck(uint16_t id, Rule checked);
  void AddMessage(uint32_t message, MessageHandler handler);
  void AddWindowShortcut(uint16_t id);

  bool Has(uint16_t id) const;
  // True when the command has a handler and its rule allows it.
  bool IsEnabled(uint16_t id) const;
  // Runs the command's handler whatever its rule says; false when it has none.
  bool Run(uint16_t id) const;
  // The handler's answer; nothing when no handler takes the message.
  std::optional<intptr_t> HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) const;

  const std::map<uint16_t, Rule>& Checks() const { return checks_; }
  const std::vector<uint16_t>& WindowShortcuts() const { return windowShortcuts_; }

 private:
  struct Handler {
    Action run;
    Rule enabled;
  };
  std::map<uint16_t, Handler> handlers_;
  std::map<uint16_t, Rule> checks_;
  std::map<uint32_t, MessageHandler> messages_;
  std::vector<uint16_t> windowShortcuts_;
};
