// The modal boxes the line opens. Before one opens, the menu shows the
// settings, since the box hides the menu's state from the next event; when
// it closes on a line that closed meanwhile, the operation that opened it
// ends quietly.
#pragma once

#include <functional>
#include <string>

#include "line/LineState.h"
#include "line/PeriodModel.h"
#include "line/SettingsView.h"
#include "port/Desktop.h"

namespace morvane {

class LineBoxes {
 public:
  // title: the program's title, which captions the message box.
  LineBoxes(port::Desktop& desktop, const PeriodModel& model, SettingsView& view,
            const LineState& state, const std::string& title);
  LineBoxes(const LineBoxes&) = delete;
  LineBoxes& operator=(const LineBoxes&) = delete;

  // Runs box, which opens one, between the two steps above.
  void Open(const std::function<void()>& box);
  [[nodiscard]] std::string InputBox(const std::string& title, const std::string& prompt,
                                     const std::string& defaultText);
  void ShowMessage(const std::string& text);
  // Ends the operation without a message when the line closed under a box.
  void AbortIfClosed() const;

 private:
  port::Desktop& desktop_;
  const PeriodModel& model_;
  SettingsView& view_;
  const LineState& state_;
  const std::string& title_;
};

}  // namespace morvane
