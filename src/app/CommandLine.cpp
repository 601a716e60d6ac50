#include "app/CommandLine.h"

#include "text/IntConv.h"

namespace morvane {

void ApplyCommandLine(const std::vector<std::string>& arguments, LineTimer& line) {
  if (arguments.empty()) return;
  int32_t period = 0;
  if (!TryParseInt32(arguments.front(), period)) return;
  try {
    line.SetPeriodFromCommandLine(period);
  } catch (...) {
    // Whatever the command line brings never stops the start.
  }
}

}  // namespace morvane
