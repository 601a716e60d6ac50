// The choice of line at start-up, the same in every build; only the
// connection to a compositor with layer shell is the build's own.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "LayerLine.h"
#include "app/LineChoice.h"
#include "text/Texts.h"

namespace morvane {

namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::unique_ptr<LayerLine> LayerLine::Choose() {
  std::unique_ptr<LayerLine> line;
  const std::optional<std::string> display = Environment("WAYLAND_DISPLAY");
  const LineChoice choice =
      ChooseLine(Environment(LineChoiceVariable), display && !display->empty(), [&] {
        line = Connect();
        return line != nullptr;
      });
  if (!choice.note.empty()) std::fputs(texts::commandLine::ErrorLine(choice.note).c_str(), stderr);
  if (choice.kind != LineKind::LayerSurface) return nullptr;
  return line;
}

}  // namespace morvane
