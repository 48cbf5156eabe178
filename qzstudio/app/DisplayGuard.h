// While the toolkit opens its display (the construction of the application object): a
// toolkit that finds none would abort the program; instead it ends with exit code 1,
// saying that there is no display and how to run the program. Qt's other messages of
// that time pass on as they were.
#pragma once

#include <QtGlobal>
#include <string>

class DisplayGuard {
 public:
  // `program`: the program's path as it was started, named in the text.
  explicit DisplayGuard(std::string program);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

  // What the program says when it ends for want of a display.
  static std::string NoDisplayText(const std::string& program);

 private:
  QtMessageHandler previous_;
};
