// The desktop port on Qt 6 Widgets. Needs a QApplication for its lifetime.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "port/Desktop.h"

namespace morvane {

class DesktopLine;
class EndSignals;
class LayerLine;
class QtDisplays;

// Implements port::Desktop on Qt; boxes and notices hang off the line that CreateLineWindow makes,
// and RunMessageLoop runs until the line's close callback exits the loop.
class QtDesktop final : public port::Desktop {
 public:
  // arguments: the command line after the program name, as the user typed it.
  explicit QtDesktop(std::vector<std::string> arguments = {});
  // Defined in the .cpp, where EndSignals, QtDisplays and LayerLine are complete types, as their
  // unique_ptr members need for deletion.
  ~QtDesktop() override;

  [[nodiscard]] int64_t UtcMSecs() override;
  [[nodiscard]] int64_t ZoneOffsetMSecs(int64_t utcMSecs) override;

  void ShowMessage(const std::string& title, const std::string& text) override;
  void ShowError(const std::string& title, const std::string& text) override;
  [[nodiscard]] std::string InputBox(const std::string& title, const std::string& prompt,
                                     const std::string& defaultText) override;
  [[nodiscard]] std::optional<uint32_t> ChooseColor(uint32_t initialBgr) override;

  [[nodiscard]] const std::vector<port::Display>& Displays() override;
  [[nodiscard]] std::string ProgramFilePath() override;
  [[nodiscard]] std::string UserSettingsFolder() override;
  [[nodiscard]] std::vector<std::string> Arguments() override;
  [[nodiscard]] bool TrayAvailable() override;
  void Notify(const std::string& title, const std::string& text) override;
  void OpenDocument(const std::string& path) override;

  [[nodiscard]] std::unique_ptr<port::TimerDriver> CreateTimer(port::TimerEvents& events) override;
  [[nodiscard]] std::unique_ptr<port::LineWindow> CreateLineWindow(
      port::LineWindowEvents& events, const std::string& title) override;
  [[nodiscard]] std::unique_ptr<port::StartDialogWindow> CreateStartDialog(
      const port::StartDialogLayout& layout, port::StartDialogEvents& events) override;

  void RunMessageLoop() override;

 private:
  std::vector<std::string> arguments_;
  // Set by the line's close callback; RunMessageLoop then skips exec, so a line closed before the
  // loop starts does not leave the loop running.
  bool lineClosed_ = false;
  // A QPointer, so once the line widget is destroyed the boxes open with a null owner.
  QPointer<QWidget> line_;  // owns the boxes
  // Notify's tray fallback checks this before it touches lineWindow_, since the D-Bus reply may
  // arrive after the line is gone.
  QPointer<QObject> lineObject_;
  DesktopLine* lineWindow_ = nullptr;  // while lineObject_ lives
  std::unique_ptr<EndSignals> endSignals_;
  // Declared before layerLine_, so it is built before LayerLine::Choose runs and is destroyed
  // after the layer line.
  std::unique_ptr<QtDisplays> displays_;
  std::unique_ptr<LayerLine> layerLine_;  // null: the X11 line
};

}  // namespace morvane
