// The line on Qt, in a module of its own (morvane-line.so) that the program
// loads only once no running copy took its command line: a call to a running
// copy then loads no Qt library at all.
#pragma once

#include <string>
#include <vector>

#include "port/Desktop.h"
#include "port/RemoteChannel.h"

namespace morvane {

// The application object, the desktop and the channel that serves commands,
// for the lifetime of the line.
class QtLine {
 public:
  virtual ~QtLine() = default;
  [[nodiscard]] virtual port::Desktop& Desktop() = 0;
  [[nodiscard]] virtual port::RemoteChannel& Channel() = 0;
};

// The module's file beside the program, and the one symbol it exports: a
// MakeQtLine.
inline constexpr char QtLineModule[] = "morvane-line.so";
inline constexpr char MakeQtLineSymbol[] = "MorvaneMakeQtLine";
// argc and argv outlive the line (Qt keeps them); arguments: the command
// line after the program name; title: the program's title.
using MakeQtLine = QtLine* (*)(int& argc, char** argv, std::vector<std::string> arguments,
                               const std::string& title);

}  // namespace morvane
