#pragma once

#include <cstdint>

namespace morvane {

// A colour setting as the desktop draws it, 0x00BBGGRR. The high byte of a
// setting edited by hand is dropped rather than given a meaning.
[[nodiscard]] constexpr uint32_t ColorToBgr(int32_t color) {
  return static_cast<uint32_t>(color) & 0x00FFFFFFu;
}

}  // namespace morvane
