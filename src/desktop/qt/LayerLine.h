// The line as a layer surface, where this build and the session offer it.
#pragma once

#include <functional>
#include <memory>

#include "DesktopLine.h"

namespace morvane {

class QtDisplays;

class LayerLine {
 public:
  virtual ~LayerLine() = default;
  // Null when the X11 line serves (see LineChoice); a line the environment
  // asked for and cannot have is explained on stderr.
  [[nodiscard]] static std::unique_ptr<LayerLine> Choose();
  // This build's layer line on the session's compositor; null where the
  // build has none, or the compositor offers no layer shell or no answer.
  [[nodiscard]] static std::unique_ptr<LayerLine> Connect();
  // Gives the displays the names and device pixels of the outputs the line
  // goes on.
  virtual void DescribeDisplays(QtDisplays& displays) = 0;
  // closed runs once the line has closed.
  [[nodiscard]] virtual std::unique_ptr<DesktopLine> CreateWindow(const QtDisplays& displays,
                                                                  port::LineWindowEvents& events,
                                                                  std::function<void()> closed) = 0;
};

}  // namespace morvane
