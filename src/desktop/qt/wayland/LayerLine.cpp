/*
 * Connects to the compositor's layer shell and, when that works, wraps the connection as the layer
 * line. The wrapper owns the client. It lets QtDisplays describe each screen by the compositor's
 * output there. It makes line windows that use the same client.
 */
#include "LayerLine.h"

#include "LayerLineWindow.h"
#include "LayerShellClient.h"
#include "QtDisplays.h"

namespace morvane {

namespace {

class WaylandLayerLine final : public LayerLine {
 public:
  explicit WaylandLayerLine(std::unique_ptr<LayerShellClient> client)
      : client_(std::move(client)) {}

  void DescribeDisplays(QtDisplays& displays) override {
    // A screen with no output at its place gets no description.
    displays.DescribeBy([client = client_.get()](
                            const port::Rect& screen) -> std::optional<QtDisplays::Output> {
      const LayerShellClient::Output* output = client->OutputAt(screen);
      if (output == nullptr) return std::nullopt;
      return QtDisplays::Output{output->name, output->scale, output->areaWidth, output->areaHeight};
    });
    // Holds displays by reference, so displays must outlive the client's watching.
    client_->WatchWorkAreas([&displays] { displays.Refresh(); });
  }

  std::unique_ptr<DesktopLine> CreateWindow(const QtDisplays& displays,
                                            port::LineWindowEvents& events,
                                            std::function<void()> closed) override {
    // The window keeps the client by reference, so this object must outlive every window it makes.
    return std::make_unique<LayerLineWindow>(*client_, displays, events, std::move(closed));
  }

 private:
  std::unique_ptr<LayerShellClient> client_;
};

}  // namespace

std::unique_ptr<LayerLine> LayerLine::Connect() {
  std::unique_ptr<LayerShellClient> client = LayerShellClient::Connect();
  // No layer shell to reach: the caller gets no line.
  if (client == nullptr) return nullptr;
  return std::make_unique<WaylandLayerLine>(std::move(client));
}

}  // namespace morvane
