// A build without Wayland's development files: the X11 line alone.
#include <cstdio>
#include <cstdlib>

#include "LayerLine.h"
#include "app/LineChoice.h"
#include "text/Texts.h"

namespace morvane {

std::unique_ptr<LayerLine> LayerLine::Choose() {
  const char* requested = std::getenv(LineChoiceVariable);
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const LineChoice choice =
      ChooseLine(requested ? std::optional<std::string>(requested) : std::nullopt,
                 display != nullptr && *display != '\0', [] { return false; });
  if (!choice.note.empty()) std::fputs(texts::commandLine::ErrorLine(choice.note).c_str(), stderr);
  return nullptr;
}

}  // namespace morvane
