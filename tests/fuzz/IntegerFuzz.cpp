// The integer reader against a plain reading of its rule: an optional sign,
// then ASCII digits only, in the type's range.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "text/IntConv.h"
#include "text/ParseError.h"

namespace morvane {

namespace {

template <typename Int>
std::optional<Int> Reference(const std::string& text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at == text.size()) return std::nullopt;
  // Magnitudes up to one past the largest value, the smallest's magnitude.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<Int>::max()) + 1;
  uint64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(text[at] - '0');
    // Past the limit it stays just past it, without overflowing.
    magnitude = magnitude > (limit - digit) / 10 ? limit + 1 : magnitude * 10 + digit;
  }
  if (magnitude > limit || (!negative && magnitude == limit)) return std::nullopt;
  return negative ? static_cast<Int>(0 - magnitude) : static_cast<Int>(magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t value = 0;
  const bool read = TryParseInt32(text, value);
  const std::optional<int32_t> expected = Reference<int32_t>(text);
  if (read != expected.has_value() || (read && value != *expected)) std::abort();
  if (read && ParseInt32(std::to_string(value)) != value) std::abort();

  std::optional<int64_t> wide;
  try {
    wide = ParseInt64(text);
  } catch (const ParseError&) {
  }
  if (wide != Reference<int64_t>(text)) std::abort();
  return 0;
}

}  // namespace morvane
