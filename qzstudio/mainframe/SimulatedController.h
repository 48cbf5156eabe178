// The simulated controller the program starts beside itself when its command line
// names the controller's link program (scripts/run.sh does) and the configuration
// names no controller of the user's own: the link program on a free loopback UDP
// port, with the session's link pointed at it (never saved with the configuration).
// It ends with the program, by its process id, and ends by itself when the program
// is killed. One that ends while the program runs is noticed and reaped, and the
// next connection starts a new one in its place, unless the configuration names a
// controller of the user's own by then.
#pragma once

#include <memory>
#include <string>

#include "commons/os/LinkControllerChild.h"
#include "commons/xml/IDEConfiguration.h"

class SimulatedController {
 public:
  SimulatedController() = default;
  ~SimulatedController() { Stop(); }
  SimulatedController(const SimulatedController&) = delete;
  SimulatedController& operator=(const SimulatedController&) = delete;

  // Starts `program` unless `comm` names a controller of the user's own; the line
  // that tells the user what was done.
  std::string Start(const std::string& program, const CommSection& comm);
  // Ends the link program and the session's link to it.
  void Stop();
  // When the link program has ended by itself (killed, or failed): reaps it and
  // answers the line that tells the user so, once; empty otherwise.
  std::string NoteEnd(const CommSection& comm);
  // Before a connection: the link program whose end NoteEnd told is started again,
  // unless `comm` names a controller of the user's own, which is never replaced; the
  // line that tells what was done, empty when nothing was.
  std::string ReplaceEnded(const CommSection& comm);
  // The link program's process id; -1 when none runs.
  int Id() const { return child_ != nullptr ? child_->Id() : -1; }

 private:
  std::string program_;  // the link program of the last start
  std::unique_ptr<LinkControllerChild> child_;
  bool ended_ = false;  // NoteEnd told of its end, and none runs since
};
