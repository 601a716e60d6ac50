// Whether the line has closed. The line timer owns it and sets it at its one
// close; the boxes, the pause and the start dialog read it, since the line
// may close while a box's message loop runs (a log-off, a period's end).
#pragma once

namespace morvane {

struct LineState {
  bool closed = false;
};

}  // namespace morvane
