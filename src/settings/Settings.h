// The settings of the line, with the values a missing settings file gives. Plain values: what
// follows from a change is the line timer's work.
#pragma once

#include <cstdint>
#include <string>

#include "text/Texts.h"

namespace morvane {

// The longest period, in seconds (about 63 years), that the period prompt
// and the command line take.
inline constexpr int32_t PeriodCeiling = 2'000'000'000;

struct Settings {
  std::string start = "2006/06/04 01:00:00";  // when the period began
  int32_t period = 3600;                      // seconds
  bool horizontal = true;                     // along the width of the work area
  bool leftOrTopEndStays = true;              // else the right (bottom) end stays at the edge
  bool endMessageOn = false;                  // a message box when the period ends
  std::string endMessage = texts::box::DefaultEndMessage;
  int32_t width = 1;    // a vertical line's thickness
  int32_t height = 1;   // a horizontal line's thickness
  int32_t top = 100;    // a horizontal line's position
  int32_t left = 100;   // a vertical line's position
  bool endless = true;  // a new period follows the end of one
  int32_t endlessCount = 0;
  bool continueAfterEnd = true;  // the period goes on across a restart of the program
  int32_t color = 255;           // 0x00BBGGRR: pure red
  bool taskbarButton = true;
  // The display whose work area the line runs along, by its desktop name;
  // empty: the primary one. Kept while that display is away.
  std::string display;
  // An icon in the desktop's notification area, carrying the line's menu.
  bool trayIcon = true;
  // The line lets every click through to the window below; only the tray
  // icon's menu reaches the program then.
  bool clickThrough = false;
  // A desktop notification when a period runs out.
  bool endNotice = false;

  bool operator==(const Settings&) const = default;
};

}  // namespace morvane
