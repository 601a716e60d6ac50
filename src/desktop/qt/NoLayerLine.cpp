// A build without Wayland's development files: the X11 line alone.
#include "LayerLine.h"

namespace morvane {

std::unique_ptr<LayerLine> LayerLine::Connect() { return nullptr; }

}  // namespace morvane
