// Drives a modal loop from inside: once the widget that find() returns is
// shown, act() runs on it once. Lives for the test's scope, so a loop that
// never opens leaves nothing behind to fire in a later test.
#pragma once

#include <QTimer>
#include <functional>

class QWidget;

namespace morvane {

class ModalDriver {
 public:
  using Find = std::function<QWidget*()>;
  using Act = std::function<void(QWidget&)>;

  // The application's active modal widget.
  explicit ModalDriver(Act act);
  ModalDriver(Find find, Act act);
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  [[nodiscard]] bool Acted() const { return acted_; }

 private:
  QTimer poll_;
  bool acted_ = false;
};

// The active popup menu.
[[nodiscard]] QWidget* ActivePopup();

}  // namespace morvane
