// What the commands and the modal boxes may ask of the running line, whichever
// way a command was reached.
#pragma once

class LineControl {
 public:
  virtual ~LineControl() = default;
  // One tick: the line shows the settings as they are now.
  virtual void Tick() = 0;
  // Asks the desktop to close the line; the close runs once.
  virtual void Close() = 0;
  [[nodiscard]] virtual bool Closed() const = 0;
  // Captions and check marks in line with the settings, before a box hides
  // the menu's state from the next event.
  virtual void ShowSettings() = 0;
};
