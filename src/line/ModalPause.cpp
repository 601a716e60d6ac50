/*
 * Runs the work with the timer stopped. Afterwards, also before rethrowing, it restores the
 * timer's earlier ticking and runs one tick, unless the line has closed.
 */
#include "line/ModalPause.h"

namespace morvane {

void ModalPause::Paused(const std::function<void()>& work) {
  const bool wasTicking = timer_.Ticking();
  timer_.SetTicking(false);
  const auto resume = [&] {
    if (state_.closed) return;
    timer_.SetTicking(wasTicking);
    tick_.Run();
  };
  try {
    work();
  } catch (...) {
    resume();
    throw;
  }
  resume();
}

}  // namespace morvane
