// Which kind of line a Linux desktop gets: a surface the Wayland compositor
// places along an output's edge (layer shell), or the X11 window, which
// runs through XWayland on a Wayland session. The user may ask for either
// in the environment (LineChoiceVariable).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace morvane {

enum class LineKind { X11Window, LayerSurface };

inline constexpr char LineChoiceVariable[] = "MORVANE_LINE";

struct LineChoice {
  LineKind kind = LineKind::X11Window;
  // Why the line is not the one the user asked for; empty when it is.
  std::string note;
};

// requested: the variable's value, nullopt or empty when unset;
// waylandSession: a Wayland display to connect to; layerShell: its
// compositor offers the layer shell (asked only when it matters).
[[nodiscard]] LineChoice ChooseLine(const std::optional<std::string>& requested,
                                    bool waylandSession, const std::function<bool()>& layerShell);

}  // namespace morvane
