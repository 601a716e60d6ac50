#include "ModalBoxes.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>
#include <algorithm>

#include "BgrColor.h"

namespace {

// The core's texts break lines the Windows way.
QString DisplayText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void RunMessageBox(QWidget* owner, QMessageBox::Icon icon, const std::string& title,
                   const std::string& text) {
  QMessageBox box(icon, QString::fromStdString(title), DisplayText(text), QMessageBox::Ok);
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

void ShowMessageBox(QWidget* owner, const std::string& title, const std::string& text) {
  RunMessageBox(owner, QMessageBox::NoIcon, title, text);
}

void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text) {
  RunMessageBox(owner, QMessageBox::Critical, title, text);
}

std::string AskText(QWidget* owner, const std::string& title, const std::string& prompt,
                    const std::string& defaultText) {
  QInputDialog dialog;
  KeepAboveOwner(dialog, owner);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(DisplayText(prompt));
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  const QString initial = QString::fromStdString(defaultText);
  // A longer stored text is offered whole rather than cut short unasked.
  if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) {
    edit->setMaxLength(std::max<int>(AnswerMaxLength, static_cast<int>(initial.size())));
  }
  dialog.setTextValue(initial);  // shown selected
  if (dialog.exec() != QDialog::Accepted) return defaultText;
  return dialog.textValue().toStdString();
}

std::optional<uint32_t> AskColor(QWidget* owner, uint32_t initialBgr) {
  QColorDialog dialog(ColorFromBgr(initialBgr));
  KeepAboveOwner(dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return BgrFromColor(dialog.selectedColor());
}
