// The port's modal boxes on Qt's standard dialogs. Each runs its own modal
// loop and returns when the user has closed it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qtport {

void ShowMessageBox(const std::string& title, const std::string& text);
void ShowErrorBox(const std::string& title, const std::string& text);
[[nodiscard]] std::string AskText(const std::string& title, const std::string& prompt,
                                  const std::string& defaultText);
[[nodiscard]] std::optional<uint32_t> AskColor(uint32_t initialBgr);

// The longest answer the text box takes.
constexpr int AnswerMaxLength = 255;

}  // namespace qtport
