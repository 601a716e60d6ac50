/*
 * Polls every 5 ms while an event loop runs, usually the box's own modal loop, and acts once
 * find() yields a visible widget.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QWidget>
#include <utility>

namespace morvane {

ModalDriver::ModalDriver(Act act)
    : ModalDriver([] { return QApplication::activeModalWidget(); }, std::move(act)) {}

ModalDriver::ModalDriver(Find find, Act act) {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, [this, find = std::move(find), act = std::move(act)] {
    QWidget* widget = find();
    if (!widget || !widget->isVisible()) return;
    // Stopped before act(), so the action runs at most once even if act() processes events.
    poll_.stop();
    acted_ = true;
    act(*widget);
  });
  poll_.start();
}

QWidget* ActivePopup() { return QApplication::activePopupWidget(); }

}  // namespace morvane
