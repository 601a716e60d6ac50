// "--list [--json]": every timer of the user that runs, with its status, so
// that one status bar module can show them all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/RemoteControl.h"
#include "port/RemoteChannel.h"

namespace morvane {

// nullopt for words that ask for no list. named: "--name" came first, which
// a list of every timer cannot take. Returns within RemoteCallBudgetMSecs,
// whatever the timers do: one that does not answer in its share of the time
// is left out.
[[nodiscard]] std::optional<CommandLineCall> ListRunningTimers(
    const std::vector<std::string>& words, bool named, port::RemoteChannel& channel);

}  // namespace morvane
