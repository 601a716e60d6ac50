#include "ModalBoxes.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "BgrColor.h"
#include "X11.h"

namespace morvane {

namespace {

// Qt is not told of the line's own moves (each would cost it round trips to
// the server), so its idea of the line's screen may be an old one; the
// server says where the line is.
QScreen* ScreenOf(QWindow& owner) {
  if (const std::optional<QPoint> at = x11::WindowPosition(owner)) {
    for (QScreen* screen : QGuiApplication::screens()) {
      const QRect logical = screen->geometry();
      const QRect device(logical.topLeft(), logical.size() * screen->devicePixelRatio());
      if (device.contains(*at)) return screen;
    }
  }
  return owner.screen();
}

// The core's texts break lines the Windows way.
QString DisplayText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// A box that takes its size while it is shown, and is centred after that.
template <class Box>
class CentredBox final : public Box {
 public:
  using Box::Box;

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    CentreOnOwnersScreen(*this);
  }
};

void RunMessageBox(QWidget* owner, QMessageBox::Icon icon, const std::string& title,
                   const std::string& text) {
  CentredBox<QMessageBox> box(icon, QString::fromStdString(title), DisplayText(text),
                              QMessageBox::Ok);
  KeepAboveOwner(box, owner);
  // A message from the settings file is shown as written, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void KeepAboveOwner(QWidget& box, QWidget* owner) {
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (!owner || !owner->windowHandle()) return;
  box.winId();
  box.windowHandle()->setTransientParent(owner->windowHandle());
}

void CentreOnOwnersScreen(QWidget& box) {
  const QWindow* window = box.windowHandle();
  QWindow* owner = window ? window->transientParent() : nullptr;
  QScreen* screen = owner ? ScreenOf(*owner) : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Until the window manager has framed the box, Qt knows no frame: the
  // client area is centred then, its title bar just above it.
  QRect frame = box.frameGeometry();
  frame.moveCenter(area.center());
  // A box larger than the area keeps its title bar, and its close box, in it.
  frame.moveTop(std::max(frame.top(), area.top()));
  frame.moveLeft(std::max(frame.left(), area.left()));
  box.move(frame.topLeft());
}

void ShowMessageBox(QWidget* owner, const std::string& title, const std::string& text) {
  RunMessageBox(owner, QMessageBox::NoIcon, title, text);
}

void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text) {
  RunMessageBox(owner, QMessageBox::Critical, title, text);
}

std::string AskText(QWidget* owner, const std::string& title, const std::string& prompt,
                    const std::string& defaultText) {
  CentredBox<QInputDialog> dialog;
  KeepAboveOwner(dialog, owner);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(DisplayText(prompt));
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  const QString initial = QString::fromStdString(defaultText);
  // Typing stops at the limit, yet a longer stored text is offered whole
  // rather than cut short unasked: the limit never falls below the text
  // there is, so only what would make that text longer is refused.
  if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) {
    const auto limitTo = [edit](qsizetype length) {
      edit->setMaxLength(static_cast<int>(std::max<qsizetype>(AnswerMaxLength, length)));
    };
    limitTo(initial.size());
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [limitTo](const QString& text) { limitTo(text.size()); });
  }
  dialog.setTextValue(initial);  // shown selected
  if (dialog.exec() != QDialog::Accepted) return defaultText;
  return dialog.textValue().toStdString();
}

std::optional<uint32_t> AskColor(QWidget* owner, uint32_t initialBgr) {
  CentredBox<QColorDialog> dialog(ColorFromBgr(initialBgr));
  KeepAboveOwner(dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return BgrFromColor(dialog.selectedColor());
}

}  // namespace morvane
