// Default of every setting; the record and the settings file share them.
#pragma once

#include <cstdint>

#include "settings/Flag.h"

namespace defaults {
inline constexpr const char* Start = "2006/06/04 01:00:00";
inline constexpr int32_t Timer = 3600;
inline constexpr Flag HorizontalTrue = 1;
inline constexpr Flag VectorTrue = 1;
inline constexpr Flag DialogMessageTrue = 0;
inline constexpr const char* DialogMessage = "時間がきました、お次は？";
inline constexpr int32_t Width = 1;
inline constexpr int32_t Height = 1;
inline constexpr int32_t Top = 100;
inline constexpr int32_t Left = 100;
inline constexpr Flag EndlessTrue = 1;
inline constexpr int32_t EndlessCounter = 0;
inline constexpr Flag ContinueTrue = 1;
inline constexpr int32_t Color = 255;  // 0x00BBGGRR: pure red
inline constexpr Flag IconTrue = 1;
}  // namespace defaults
