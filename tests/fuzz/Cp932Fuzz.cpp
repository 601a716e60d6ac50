// The CP932 conversion: any bytes decode to well-formed UTF-8, any text
// encodes, and what the encoder wrote decodes and encodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/IniEncoding.h"
#include "text/Cp932.h"

namespace morvane {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = Cp932ToUtf8(bytes);
  if (WellFormedUtf8(text) != text) std::abort();
  for (const std::string& input : {text, bytes}) {
    const std::string encoded = Utf8ToCp932(input);
    if (Utf8ToCp932(Cp932ToUtf8(encoded)) != encoded) std::abort();
  }
  return 0;
}

}  // namespace morvane
