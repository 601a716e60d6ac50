#include "app/CommandLine.h"

#include "app/TimerIdentity.h"
#include "text/IntConv.h"

namespace morvane {

void ApplyCommandLine(const std::vector<std::string>& arguments, LineTimer& line) {
  const std::vector<std::string> words = TakeTimerName(arguments).rest;
  if (words.empty()) return;
  int32_t period = 0;
  if (!TryParseInt32(words.front(), period)) return;
  try {
    line.SetPeriodFromCommandLine(period);
  } catch (...) {
    // Whatever the command line brings never stops the start.
  }
}

}  // namespace morvane
