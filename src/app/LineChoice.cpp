/*
 * Chooses the layer surface only on a Wayland session whose compositor offers the layer shell; in
 * every other case it chooses the X11 window.
 */
#include "app/LineChoice.h"

#include "text/Texts.h"

namespace morvane {

LineChoice ChooseLine(const std::optional<std::string>& requested, bool waylandSession,
                      const std::function<bool()>& layerShell) {
  using namespace texts::notes;
  const std::string asked = requested.value_or("");
  if (asked == "x11") return {LineKind::X11Window, {}};
  const bool forced = asked == "wayland";
  // An unknown value is noted but is then chosen like no value at all; a forced "wayland" gets its
  // own specific reason instead.
  std::string note = forced || asked.empty() ? "" : UnknownLineKind(LineChoiceVariable);
  if (!waylandSession) {
    return {LineKind::X11Window, forced ? NoWaylandDisplay(LineChoiceVariable) : note};
  }
  if (!layerShell()) {
    return {LineKind::X11Window, forced ? NoLayerShell(LineChoiceVariable) : note};
  }
  return {LineKind::LayerSurface, note};
}

}  // namespace morvane
