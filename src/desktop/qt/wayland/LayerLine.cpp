#include "LayerLine.h"

#include <cstdio>
#include <cstdlib>

#include "LayerLineWindow.h"
#include "LayerShellClient.h"
#include "QtDisplays.h"
#include "app/LineChoice.h"
#include "text/Texts.h"

namespace morvane {

namespace {

class WaylandLayerLine final : public LayerLine {
 public:
  explicit WaylandLayerLine(std::unique_ptr<LayerShellClient> client)
      : client_(std::move(client)) {}

  void DescribeDisplays(QtDisplays& displays) override {
    displays.DescribeBy([client = client_.get()](
                            const port::Rect& screen) -> std::optional<QtDisplays::Output> {
      const LayerShellClient::Output* output = client->OutputAt(screen);
      if (output == nullptr) return std::nullopt;
      return QtDisplays::Output{output->name, output->scale, output->areaWidth, output->areaHeight};
    });
    client_->WatchWorkAreas([&displays] { displays.Refresh(); });
  }

  std::unique_ptr<DesktopLine> CreateWindow(const QtDisplays& displays,
                                            port::LineWindowEvents& events,
                                            std::function<void()> closed) override {
    return std::make_unique<LayerLineWindow>(*client_, displays, events, std::move(closed));
  }

 private:
  std::unique_ptr<LayerShellClient> client_;
};

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::unique_ptr<LayerLine> LayerLine::Choose() {
  std::unique_ptr<LayerShellClient> client;
  const std::optional<std::string> display = Environment("WAYLAND_DISPLAY");
  const LineChoice choice =
      ChooseLine(Environment(LineChoiceVariable), display && !display->empty(), [&] {
        client = LayerShellClient::Connect();
        return client != nullptr;
      });
  if (!choice.note.empty()) std::fputs(texts::commandLine::ErrorLine(choice.note).c_str(), stderr);
  if (choice.kind != LineKind::LayerSurface) return nullptr;
  return std::make_unique<WaylandLayerLine>(std::move(client));
}

}  // namespace morvane
