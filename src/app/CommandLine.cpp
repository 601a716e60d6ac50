#include "app/CommandLine.h"

#include "text/IntConv.h"
#include "line/BoundSettings.h"

void ApplyCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return;
  int32_t period = 0;
  if (!TryStrToInt(arguments.front(), period)) return;
  try {
    Param->SetTimer(period);
  } catch (...) {
    // Whatever the command line brings never stops the start.
  }
}
