// Flags are bytes: 1 is on, any other value counts as off.
#pragma once

#include <cstdint>

using Flag = uint8_t;

[[nodiscard]] constexpr int32_t BoolToInt(Flag flag) { return flag == 1 ? 1 : 0; }
[[nodiscard]] constexpr Flag IntToBool(int32_t value) { return value == 0 ? 0 : 1; }
