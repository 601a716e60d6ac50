// Signed 32-bit sums that wrap as two's complement, as the window and counter
// arithmetic expects, without undefined behaviour.
#pragma once

#include <cstdint>

namespace morvane {

[[nodiscard]] constexpr int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

[[nodiscard]] constexpr int32_t WrappingSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The low 32 bits of a 64-bit value, read as signed.
[[nodiscard]] constexpr int32_t Low32(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace morvane
