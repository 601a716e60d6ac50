/*
 * Bundles the QApplication, the remote channel and the desktop behind QtLine, and exports the one
 * factory that the program finds by name once it has loaded the module.
 */
#include "QtLine.h"

#include <QApplication>
#include <utility>

#include "QtDesktop.h"
#include "QtRemoteChannel.h"

namespace morvane {

namespace {

class QtLineParts final : public QtLine {
 public:
  QtLineParts(int& argc, char** argv, std::vector<std::string> arguments, const std::string& title)
      : application_(argc, argv), desktop_(std::move(arguments)) {
    QApplication::setApplicationName(QString::fromStdString(title));
  }

  port::Desktop& Desktop() override { return desktop_; }
  port::RemoteChannel& Channel() override { return channel_; }

 private:
  // Declared first, so the application exists before the channel and desktop are built and is
  // destroyed after them.
  QApplication application_;
  QtRemoteChannel channel_;
  QtDesktop desktop_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) QtLine* MorvaneMakeQtLine(
    int& argc, char** argv, std::vector<std::string> arguments, const std::string& title) {
  static_assert(std::is_same_v<decltype(&MorvaneMakeQtLine), MakeQtLine>);
  return new QtLineParts(argc, argv, std::move(arguments), title);
}

}  // namespace morvane
