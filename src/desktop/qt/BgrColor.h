// The port's colours are 0x00BBGGRR; Qt's are RGB.
#pragma once

#include <QColor>
#include <cstdint>

namespace morvane {

// Red is the low byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, and the top byte is
// ignored.
[[nodiscard]] inline QColor ColorFromBgr(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// toRgb first turns a colour of any spec into RGB, so its channels read as red, green and blue.
[[nodiscard]] inline uint32_t BgrFromColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
         static_cast<uint32_t>(rgb.blue()) << 16;
}

}  // namespace morvane
