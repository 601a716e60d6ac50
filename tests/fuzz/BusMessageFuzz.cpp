// What a session bus sends the caller: any bytes are read as messages one
// after the other, each taken whole out of the buffer or the reading stops,
// and nothing is read past the bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BusMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string buffer(reinterpret_cast<const char*>(data), size);
  for (;;) {
    const std::size_t before = buffer.size();
    sessionbus::Message message;
    const sessionbus::Parse parse = sessionbus::TakeMessage(buffer, message);
    if (parse != sessionbus::Parse::Done) {
      if (buffer.size() != before) std::abort();
      return 0;
    }
    // A message is at least its fixed header.
    if (before - buffer.size() < 16) std::abort();
  }
}
