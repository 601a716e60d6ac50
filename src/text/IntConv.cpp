#include "text/IntConv.h"

#include <charconv>
#include <system_error>

#include "text/ParseError.h"
#include "text/Texts.h"

namespace morvane {

namespace {

// from_chars does the range check; a leading "+" is ours to take, and only
// when a digit follows, so "+-5" stays refused.
template <typename Int>
bool ParseDecimal(const std::string& text, Int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') {
    ++first;
    if (first == last || *first < '0' || *first > '9') return false;
  }
  Int parsed{};
  auto [end, error] = std::from_chars(first, last, parsed, 10);
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

[[noreturn]] void ThrowNotInteger(const std::string& text) {
  throw ParseError(texts::error::NotInteger(text));
}

}  // namespace

int32_t ParseInt32(const std::string& text) {
  int32_t value = 0;
  if (!ParseDecimal(text, value)) ThrowNotInteger(text);
  return value;
}

int64_t ParseInt64(const std::string& text) {
  int64_t value = 0;
  if (!ParseDecimal(text, value)) ThrowNotInteger(text);
  return value;
}

bool TryParseInt32(const std::string& text, int32_t& value) { return ParseDecimal(text, value); }

}  // namespace morvane
