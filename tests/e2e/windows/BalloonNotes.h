// What the balloon hook hands balloon_witness.exe: the title and text given
// to the last balloon tooltip, caught inside the process that draws the
// notification area's balloons (Wine's tooltips answer no message that tells
// another process a balloon's title).
#pragma once

#include <windows.h>

namespace balloon_notes {

// The shared memory that carries them.
constexpr wchar_t SharedName[] = L"MorvaneTestsBalloonNotes";

struct Notes {
  wchar_t title[128];
  wchar_t text[512];
};

}  // namespace balloon_notes
