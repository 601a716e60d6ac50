// SIGTERM, SIGINT and SIGHUP ask the program to end: a shutdown, a log-off
// without a session manager, `kill` and Ctrl+C in a terminal. They are turned
// into a call from the event loop, so the program ends as at any other close
// from outside, with its settings saved. The handler does nothing but write a
// byte into a pipe; a signal during the close cannot cut the close short.
#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace morvane {

class EndSignals final : public QObject {
 public:
  // requested runs from the event loop for each signal that arrived. One
  // instance at a time.
  explicit EndSignals(std::function<void()> requested);
  // Puts back the actions that were there before.
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void Drain();

  std::function<void()> requested_;
  std::array<int, 2> pipe_{-1, -1};  // read end, write end
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, 3> previous_{};
};

}  // namespace morvane
