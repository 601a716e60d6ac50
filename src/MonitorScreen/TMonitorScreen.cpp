/*
 * Derives the work area's width and height from its edges, right minus left and bottom minus top,
 * through WrappingSub.
 */
#include "MonitorScreen/TMonitorScreen.h"

#include "common/Int32.h"

TMonitorScreen* Monitor = nullptr;

int32_t TMonitorScreen::WorkAreaWidth() const {
  const int32_t right = WorkAreaRight();
  return WrappingSub(right, WorkAreaLeft());
}

int32_t TMonitorScreen::WorkAreaHeight() const {
  const int32_t bottom = WorkAreaBottom();
  return WrappingSub(bottom, WorkAreaTop());
}
