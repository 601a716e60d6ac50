// The port's modal boxes on Qt's standard dialogs. Each runs its own modal
// loop and returns when the user has closed it. The owner is the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace morvane {

// A box belongs to the line and stays above it, as a box owned by a topmost
// window does on Windows. owner may be null. Call before the first showing.
void KeepAboveOwner(QWidget& box, QWidget* owner);

// Qt would centre a box over its owner, a line perhaps one pixel high along
// the screen's edge, and then push it half off the screen. A box opens
// instead in the middle of the work area of the screen that carries its
// owner (the primary screen without one), its title bar inside that area.
// Call from the box's showEvent: its size is known then, and it is not yet
// mapped.
void CentreOnOwnersScreen(QWidget& box);

void ShowMessageBox(QWidget* owner, const std::string& title, const std::string& text);
void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text);
[[nodiscard]] std::string AskText(QWidget* owner, const std::string& title,
                                  const std::string& prompt, const std::string& defaultText);
[[nodiscard]] std::optional<uint32_t> AskColor(QWidget* owner, uint32_t initialBgr);

// The longest answer the text box takes.
constexpr int AnswerMaxLength = 255;

}  // namespace morvane
