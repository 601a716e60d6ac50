// The port's modal boxes on Qt's standard dialogs. Each runs its own modal
// loop and returns when the user has closed it. The owner is the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// A box belongs to the line and opens above it, as a box owned by a topmost
// window does on Windows, yet is placed as if it had no owner: centred on
// the screen, not over a line of one pixel. owner may be null.
void KeepAboveOwner(QWidget& box, QWidget* owner);

void ShowMessageBox(QWidget* owner, const std::string& title, const std::string& text);
void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text);
[[nodiscard]] std::string AskText(QWidget* owner, const std::string& title,
                                  const std::string& prompt, const std::string& defaultText);
[[nodiscard]] std::optional<uint32_t> AskColor(QWidget* owner, uint32_t initialBgr);

// The longest answer the text box takes.
constexpr int AnswerMaxLength = 255;
