// The program's entry: the start-up sequence on a desktop, then the message
// loop until the line window closes. The same sequence runs on Qt, on Win32
// and on the scripted desktop of the tests.
#pragma once

#include "platform/Desktop.h"

// Returns the process exit code.
int RunProgram(port::Desktop& desktop);
