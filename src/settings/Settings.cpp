/*
 * Sets each of the fifteen F fields back to the value of the same name in defaults, one assignment
 * per field, without reading any file.
 */
#include "settings/Settings.h"

#include "settings/Defaults.h"

void Settings::InitDefaults() {
  FStart = defaults::Start;
  FTimer = defaults::Timer;
  FHorizontalTrue = defaults::HorizontalTrue;
  FVectorTrue = defaults::VectorTrue;
  FDialogMessageTrue = defaults::DialogMessageTrue;
  FDialogMessage = defaults::DialogMessage;
  FWidth = defaults::Width;
  FHeight = defaults::Height;
  FTop = defaults::Top;
  FLeft = defaults::Left;
  FEndlessTrue = defaults::EndlessTrue;
  FEndlessCounter = defaults::EndlessCounter;
  FContinueTrue = defaults::ContinueTrue;
  FColor = defaults::Color;
  FIconTrue = defaults::IconTrue;
}
