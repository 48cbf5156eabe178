// The five external tools of the tools dialog, kept in a configuration archive under
// "\USERTOOLS\TOOL1" to "\USERTOOLS\TOOL5": per tool its working folder, command,
// arguments and environment as texts, where its output goes, whether the IDE waits
// for it and how long. Nothing here launches a tool.
#pragma once

#include <array>
#include <string>

class ArchivePlus;

struct UserTool {
  std::string workingFolder;  // "WRK"
  std::string command;        // "CMD"
  std::string arguments;      // "ARG"
  std::string environment;    // "ENV"
  int redirect = 0;           // "CON": 1 the virtual console, 0 the default console
  int wait = 0;               // "RUN": 1 wait until it ends, 0 launch and forget
  int timeout = 5;            // "TOUT": seconds, 20 to 300 once read or edited
};

class UserTools {
 public:
  static constexpr int kCount = 5;
  static constexpr int kMinTimeout = 20;
  static constexpr int kMaxTimeout = 300;
  static constexpr unsigned kTextBuffer = 512;   // "WRK", "CMD", "ARG"
  static constexpr unsigned kWideBuffer = 1024;  // "ENV", "CON", "RUN", "TOUT"

  // "\USERTOOLS\TOOLn" of the tool at `index` (0 to 4).
  static std::string ToolPath(int index);
  static int ClampTimeout(long seconds);
  // The seconds a typed text gives, clamped: its leading integer after white space
  // is trimmed ("90s" gives 90, text without a number gives 0 and so 20).
  static int TimeoutFromText(const std::string& text);

  // Every tool back to its defaults, then read from the archive in order. A missing
  // value reads as empty (a missing path is made); a read the archive refuses ends
  // that tool's reading, which keeps what it has.
  void Load(ArchivePlus& archive);
  // Every tool written in order, "WRK" to "TOUT"; the first write that fails ends
  // that tool's writing, the next is still written. 1 when every write succeeded.
  int Save(ArchivePlus& archive) const;

  UserTool& operator[](int index) { return tools_.at(static_cast<std::size_t>(index)); }
  const UserTool& operator[](int index) const { return tools_.at(static_cast<std::size_t>(index)); }

 private:
  void LoadTool(ArchivePlus& archive, int index);
  int SaveTool(ArchivePlus& archive, int index) const;

  std::array<UserTool, kCount> tools_{};
};
