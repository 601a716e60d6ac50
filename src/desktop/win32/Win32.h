// windows.h for the adapter. The port has a method named ChooseColor, which
// the common dialog header turns into a macro; the adapter calls
// ChooseColorW by its own name instead.
#pragma once

#include <windows.h>
#include <commdlg.h>

#undef ChooseColor
