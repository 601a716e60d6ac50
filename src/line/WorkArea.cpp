#include "line/WorkArea.h"

#include "time/Int32.h"

WorkArea* Monitor = nullptr;

int32_t WorkArea::WorkAreaWidth() const {
  const int32_t right = WorkAreaRight();
  return WrappingSub(right, WorkAreaLeft());
}

int32_t WorkArea::WorkAreaHeight() const {
  const int32_t bottom = WorkAreaBottom();
  return WrappingSub(bottom, WorkAreaTop());
}
