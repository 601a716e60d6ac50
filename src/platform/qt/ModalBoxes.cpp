#include "ModalBoxes.h"

#include <QColorDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

#include "BgrColor.h"

namespace qtport {

namespace {

// The core's texts break lines the Windows way.
QString DisplayText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void RunMessageBox(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
  QMessageBox box(icon, QString::fromStdString(title), DisplayText(text), QMessageBox::Ok);
  // A message from the settings file is shown as written, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text) {
  RunMessageBox(QMessageBox::NoIcon, title, text);
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  RunMessageBox(QMessageBox::Critical, title, text);
}

std::string AskText(const std::string& title, const std::string& prompt,
                    const std::string& defaultText) {
  QInputDialog dialog;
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

std::optional<uint32_t> AskColor(uint32_t initialBgr) {
  QColorDialog dialog(ColorFromBgr(initialBgr));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return BgrFromColor(dialog.selectedColor());
}

}  // namespace qtport
