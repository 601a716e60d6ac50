// A text that is not the date, time or number it should be. Its what() is
// the user's message, which the error box shows as it stands.
#pragma once

#include <stdexcept>

namespace morvane {

class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace morvane
