// What every port::LineWindow must do, whatever desktop stands under it: one
// suite of cases, run against each adapter. An adapter's test file gives a
// factory for its LineWindowUnderTest and instantiates the suite with it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "FakeLineEvents.h"
#include "port/Desktop.h"

namespace morvane {

// One adapter's line window, and what its desktop says of it: read from the
// toolkit or the system, never from the adapter's own bookkeeping.
class LineWindowUnderTest {
 public:
  virtual ~LineWindowUnderTest() = default;
  [[nodiscard]] virtual port::LineWindow& Window() = 0;
  // Shows the window as the program's first showing does and waits until it
  // has the focus; false when it never came.
  [[nodiscard]] virtual bool ShowFocused() = 0;
  // Whether the desktop has the window shown, with an area or without.
  [[nodiscard]] virtual bool Shown() = 0;
  // Whether the window has the keyboard focus.
  [[nodiscard]] virtual bool Focused() = 0;
};

struct LineWindowAdapter {
  const char* name;
  std::unique_ptr<LineWindowUnderTest> (*make)(port::LineWindowEvents& events);
};

// The adapter's name stands in the names of its runs of the cases.
inline void PrintTo(const LineWindowAdapter& adapter, std::ostream* out) { *out << adapter.name; }

class LineWindowContract : public ::testing::TestWithParam<LineWindowAdapter> {
 protected:
  FakeLineEvents events;
  std::unique_ptr<LineWindowUnderTest> line = GetParam().make(events);
};

}  // namespace morvane
